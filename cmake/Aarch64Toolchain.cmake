# Cross build for 64-bit Arm Linux with Debian's cross compiler, run under
# qemu-aarch64. VORLANE_ARM64_SYSROOT names a folder holding arm64 Debian
# packages unpacked side by side (scripts/test arm64 prepares it): the C and
# C++ run times for the emulator, and the test suites' libraries (GoogleTest,
# GoogleMock, GMP, FLINT and what they link).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT VORLANE_ARM64_SYSROOT)
  set(VORLANE_ARM64_SYSROOT "$ENV{VORLANE_ARM64_SYSROOT}")
endif()
if(NOT IS_DIRECTORY "${VORLANE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "VORLANE_ARM64_SYSROOT (\"${VORLANE_ARM64_SYSROOT}\") holds no arm64 "
                      "libraries; scripts/test arm64 prepares it")
endif()
# The compiler checks run this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORLANE_ARM64_SYSROOT)
set(ENV{VORLANE_ARM64_SYSROOT} "${VORLANE_ARM64_SYSROOT}")

# The compiler keeps its own C library and headers; the packages' headers and
# libraries come from the folder. Debian's cross compiler also searches the
# build machine's /usr/include: the folder's headers are named first so that
# none of the amd64 ones (gmp.h has an arm64 twin) is taken instead.
set(CMAKE_FIND_ROOT_PATH "${VORLANE_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    "${VORLANE_ARM64_SYSROOT}/usr/include/aarch64-linux-gnu" "${VORLANE_ARM64_SYSROOT}/usr/include")
# The libraries' own dependencies (FLINT's MPFR and NTL) are found at link
# time through -rpath-link; at run time the emulator's loader finds them in
# the folder.
foreach(dir lib/aarch64-linux-gnu usr/lib/aarch64-linux-gnu)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -L${VORLANE_ARM64_SYSROOT}/${dir}"
                                            " -Wl,-rpath-link,${VORLANE_ARM64_SYSROOT}/${dir}")
endforeach()

# pkg-config reads the folder's .pc files only and prefixes their paths with it.
set(ENV{PKG_CONFIG_LIBDIR} "${VORLANE_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VORLANE_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_PATH} "")

# Test binaries (and GoogleTest's listing of their tests) run in the emulator,
# whose -L makes the folder the root for the loader and the libraries.
find_program(VORLANE_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VORLANE_QEMU_AARCH64};-L;${VORLANE_ARM64_SYSROOT}")
