#pragma once
// What the system keeps of a file beside its bytes, as tests read and set
// it: which file stands at a name, and its access control list.
#include <string>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/stat.h>

// The inode of the file at `path` (a link's own); 0 where nothing stands.
inline ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Sets a file's access control list (or a folder's default one) from its
// text; false where the file system keeps none.
inline bool SetAccessList(const std::string& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    acl_t acl = ::acl_from_text(text);
    const int listed = ::acl_set_file(path.c_str(), type, acl);
    ::acl_free(acl);
    return listed == 0;
}
