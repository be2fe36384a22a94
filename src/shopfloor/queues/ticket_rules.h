// How the DOVERIZEZIV section of an ini ticket lays a drawing on its paper.
#pragma once

#include "records/stored_image.h"

namespace shopfloor::queues {

/// The paper that a ticket asks for, in whole inches.
struct TicketPaper {
    int width = 24;
    int height = 18;
};

/// Chooses the paper and the scale by the size classes of the drawing and of the ticket's paper.
void ChooseTicketPaper(records::StoredImage& drawing, TicketPaper paper);

/// Turns and lengthens the paper so that the banner text finds room, and places both.
void MakeRoomForBanner(records::StoredImage& drawing, records::StoredImage& banner);

} // namespace shopfloor::queues
