# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# Qt's std::thread and std::mutex use).
# TYPARIUM_WINDOWS_QT: the prefix of a Qt built for Windows with this file (the Qt build
# passes nothing); searched like the MinGW root, and never confused with the host's Qt.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TYPARIUM_WINDOWS_QT})
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TYPARIUM_WINDOWS_QT)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained program: the C and C++ runtimes and winpthread linked in, so nothing
# asks for libgcc_s_seh-1.dll, libstdc++-6.dll or libwinpthread-1.dll beside the exe.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
