// Which file a save replaces when its target is a symbolic link. A link is
// followed only where the kernel's protected_symlinks would follow it for a
// program that runs as its owner: a link that another user planted (in /tmp,
// say) never makes us replace a file of ours it points to.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "imagelib/core/image_error.h"

// Whether a save by `user` may go through the link described by `link`, which
// sits in the folder described by `folder`: the link must be the user's own
// and not in a sticky folder that everyone may write.
[[nodiscard]] bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t user);

// Follows `target` through its links, hop by hop, while each may be followed;
// `resolved` is then the file the save replaces (the target itself when it is
// no link, or a link to nothing). kErrUnsafeLink when a hop may not be
// followed, and `resolved` is then the target.
[[nodiscard]] ImageError ResolveSaveTarget(const std::string& target, std::string& resolved);
