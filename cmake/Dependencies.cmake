# Everything found here comes from a Debian package in packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

find_package(fmt REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Svg Test)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(Cups REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(SQLiteCpp REQUIRED)
pkg_check_modules(zip REQUIRED IMPORTED_TARGET libzip)
# CRC-32 with the processor's carry-less multiply, several times as fast as zlib's.
pkg_check_modules(deflate REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(qpdf REQUIRED IMPORTED_TARGET libqpdf)
# Asked directly for the mouse buttons held while the GUI thread is busy.
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb)

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
