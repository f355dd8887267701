korrin_fuzzer(password_store DEPS korrin_protect_store
              SEEDS tests/fixtures/password_store testdata:bad)
