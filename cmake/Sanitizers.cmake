# The sanitizer build: VESKA_SANITIZE=ON compiles every target with
# AddressSanitizer (which brings LeakSanitizer) and UndefinedBehaviorSanitizer.
# Every report is fatal (no recovery), so a finding fails the test that hit it.
# With clang the code also carries libFuzzer's coverage instrumentation, and
# tests/fuzz adds one fuzzing executable per input parser.
#
#   cmake -S . -B build-asan -G Ninja -DCMAKE_C_COMPILER=clang-14 \
#         -DCMAKE_CXX_COMPILER=clang++-14 -DVESKA_SANITIZE=ON
#
# scripts/sanitize configures, builds and runs it; scripts/test calls that.
option(VESKA_SANITIZE "Build with AddressSanitizer, LeakSanitizer and UBSan" OFF)

if(VESKA_SANITIZE)
  set(VESKA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${VESKA_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Coverage for libFuzzer in every library the fuzz targets reach.
    add_compile_options(-fsanitize=fuzzer-no-link)
    set(VESKA_FUZZ ON)
  endif()
endif()
