korrin_fuzzer(exif_details DEPS korrin_app_core SEEDS testdata:jpeg testdata:png tests/fixtures/exif testdata:bad)
