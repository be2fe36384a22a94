#include "records/media.h"

#include "uistrings/media.h"

namespace records {

std::string LoadMediaTypeName(Media media)
{
    switch (media) {
    case Media::Bond: return msg::MediaBond().text;
    case Media::Vellum: return msg::MediaVellum().text;
    case Media::Film: return msg::MediaFilm().text;
    case Media::Translucent: return msg::MediaTranslucent().text;
    case Media::BondHeavy: return msg::MediaBondHeavy().text;
    case Media::TransparentHeavy: return msg::MediaTransparentHeavy().text;
    case Media::FilmHeavy: return msg::MediaFilmHeavy().text;
    case Media::BondSpecial: return msg::MediaBondSpecial().text;
    case Media::BondHeavySpecial: return msg::MediaBondHeavySpecial().text;
    default: return msg::MediaUnknown().text;
    }
}

} // namespace records
