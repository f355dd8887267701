korrin_fuzzer(settings DEPS korrin_app_core SEEDS tests/fixtures/settings testdata:bad)
