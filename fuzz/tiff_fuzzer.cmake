korrin_fuzzer(tiff DEPS korrin_codec_tiff SEEDS testdata:tiff testdata:bad)
if(NOT KORRIN_FUZZ)
  # A seed declares 65535 samples per pixel, and libtiff asks malloc for a
  # 171 GB strip buffer; it expects a null pointer back (which it reports as an
  # error), as the fuzz runs and the tests let the sanitizer's allocator return.
  set_property(TEST fuzz_tiff_replay APPEND PROPERTY ENVIRONMENT
               "ASAN_OPTIONS=allocator_may_return_null=1")
endif()
