korrin_fuzzer(password_store_append DEPS korrin_protect_store
              SEEDS tests/fixtures/password_store_append)
