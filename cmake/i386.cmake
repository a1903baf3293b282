# Toolchain for the i386 (32-bit x86) build of Lumaverd on a Debian x86_64 machine: the multilib
# compiler with -m32, SSE2 arithmetic as on x86_64 (so that the denormal flush works and the block
# routine computes what the 64-bit build computes), the i386 multiarch libraries, and qemu-i386 to
# run the test programs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse")

set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# From Debian's qemu-user, which the scripts install with the test packages: the plug-in alone
# builds without it.
find_program(KESTRUNE_QEMU_I386 qemu-i386)
set(CMAKE_CROSSCOMPILING_EMULATOR "${KESTRUNE_QEMU_I386}")
