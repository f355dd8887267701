// One record of a password store: the key of a KRN file and the file's id.
#pragma once

#include <string>

#include "protect/krn_file_id.h"
#include "protect/password_key.h"

struct StoredPassword {
  PasswordKey key;
  // The file's path when the record was added since the last login; empty for
  // records read from the store, which never holds paths.
  std::string path;
  KrnFileId fileId;
};
