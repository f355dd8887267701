korrin_fuzzer(icc_profile DEPS korrin_app_core SEEDS testdata:jpeg testdata:png testdata:tiff testdata:bad)
