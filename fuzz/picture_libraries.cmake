# libpng and libjpeg-turbo for the fuzz targets: compiled from their Debian sources
# (scripts/fuzz_libraries.sh fetches them into QUILLO_FUZZ_LIBRARY_SOURCES) with the
# instrumentation of everything else here, so that coverage leads the fuzzer into the decoders
# and the sanitizers check them as they check our code. They stand in for the system's shared
# libraries as Quillo::Jpeg and Quillo::Png.
include(ExternalProject)
set(QUILLO_FUZZ_LIBRARY_SOURCES "" CACHE PATH "The libraries' sources (scripts/fuzz_libraries.sh DIR)")
if(NOT EXISTS "${QUILLO_FUZZ_LIBRARY_SOURCES}/libpng1.6/png.h"
   OR NOT EXISTS "${QUILLO_FUZZ_LIBRARY_SOURCES}/libjpeg-turbo/jpeglib.h")
  message(FATAL_ERROR "QUILLO_FUZZ needs the picture libraries' sources: run scripts/fuzz_libraries.sh DIR and "
                      "configure with -DQUILLO_FUZZ_LIBRARY_SOURCES=DIR (scripts/fuzz.sh does both)")
endif()

set(picture_prefix ${CMAKE_BINARY_DIR}/picture_libraries)
set(picture_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
set(picture_args -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                 "-DCMAKE_C_FLAGS=${picture_flags}" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
                 -DCMAKE_INSTALL_PREFIX=${picture_prefix} -DCMAKE_INSTALL_LIBDIR=${picture_prefix}/lib)
file(MAKE_DIRECTORY ${picture_prefix}/include)

# No SIMD code: it is assembly, which nothing instruments.
ExternalProject_Add(quillo_fuzz_jpeg_build
  SOURCE_DIR ${QUILLO_FUZZ_LIBRARY_SOURCES}/libjpeg-turbo
  CMAKE_ARGS ${picture_args} -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  BUILD_BYPRODUCTS ${picture_prefix}/lib/libjpeg.a)
add_library(quillo_fuzz_jpeg INTERFACE)
target_include_directories(quillo_fuzz_jpeg SYSTEM INTERFACE ${picture_prefix}/include)
target_link_libraries(quillo_fuzz_jpeg INTERFACE ${picture_prefix}/lib/libjpeg.a)
add_dependencies(quillo_fuzz_jpeg quillo_fuzz_jpeg_build)

ExternalProject_Add(quillo_fuzz_png_build
  SOURCE_DIR ${QUILLO_FUZZ_LIBRARY_SOURCES}/libpng1.6
  CMAKE_ARGS ${picture_args} -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
             -DPNG_HARDWARE_OPTIMIZATIONS=OFF
  BUILD_BYPRODUCTS ${picture_prefix}/lib/libpng16.a)
add_library(quillo_fuzz_png INTERFACE)
target_include_directories(quillo_fuzz_png SYSTEM INTERFACE ${picture_prefix}/include)
target_link_libraries(quillo_fuzz_png INTERFACE ${picture_prefix}/lib/libpng16.a ZLIB::ZLIB m)
add_dependencies(quillo_fuzz_png quillo_fuzz_png_build)

add_library(Quillo::Jpeg ALIAS quillo_fuzz_jpeg)
add_library(Quillo::Png ALIAS quillo_fuzz_png)
