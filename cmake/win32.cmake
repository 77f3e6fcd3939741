set(CMAKE_SYSTEM_PROCESSOR X86)
set(MINGW_TRIPLE i686-w64-mingw32)
set(MINGW_PRESET win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)

# A double is rounded as a double, as in the 64-bit build. Windows aligns a callback's stack to 4 bytes only.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
