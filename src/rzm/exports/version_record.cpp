// The library's version record: which build of the library this file is. It is the only part
// in which the two builds differ.
#ifndef RZM_LIBRARY_NAME
#error "RZM_LIBRARY_NAME names the build"
#endif

namespace {

[[gnu::used, gnu::section(".note.shopfloor.version")]] constexpr char VersionRecord[] =
    "FileDescription=Layered document library\0OriginalFilename=" RZM_LIBRARY_NAME
    "\0FileVersion=" RZM_LIBRARY_VERSION "\0";

} // namespace
