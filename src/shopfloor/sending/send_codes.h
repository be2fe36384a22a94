// What a send is to do, as the send dialog, the menus and the order form pass it on.
#pragma once

namespace shopfloor::sending {

/// The values are those that the order form is given and hands back.
enum class SendCode : int {
    None = 0,
    DialogOk = 1, ///< The dialog's plain confirmation, which sends as `Queue` does.
    Cancelled = 2,
    DialogYes = 6,
    Queue = 20,           ///< Into a queue folder of the send queue list.
    TransferProgram = 21, ///< The current transfer method's program.
    DriveA = 23,          ///< The archive, split over floppy disks.
    DriveB = 24,
    OtherDrive = 25, ///< The archive as "job.zip" in the drive's root.
    Email = 26,
    DefaultPrinter = 27,
    PrintByCommand = 28,
    WebProjectNew = 29,
    WebProjectUpdate = 30,
    EditOnly = 31, ///< The order form is edited; nothing is sent.
};

/// Whether the code saves the job's contact defaults and the last-sent header before it runs.
constexpr bool IsSend(SendCode code)
{
    return code == SendCode::DialogOk || code == SendCode::DialogYes ||
           (static_cast<int>(code) >= static_cast<int>(SendCode::Queue) &&
            code != SendCode::EditOnly);
}

/// A dialog's default button (1 or 6) sends into the queue, as its Send button does.
constexpr SendCode Normalised(SendCode code)
{
    return code == SendCode::DialogOk || code == SendCode::DialogYes ? SendCode::Queue : code;
}

constexpr bool IsDrive(SendCode code)
{
    return code == SendCode::DriveA || code == SendCode::DriveB || code == SendCode::OtherDrive;
}

} // namespace shopfloor::sending
