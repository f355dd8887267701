korrin_fuzzer(sealed DEPS korrin_protect_sealed SEEDS tests/fixtures/sealed testdata:bad)
