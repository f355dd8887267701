korrin_fuzzer(krn DEPS korrin_protect ZLIB::ZLIB SEEDS tests/fixtures/krn testdata:bad)
