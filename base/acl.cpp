#include "base/base.h"

#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>

namespace quirma::base {

namespace {

// The access ACL as the system keeps it, in an extended attribute: a 4-byte
// version, then entries of a 2-byte tag, 2-byte permissions and a 4-byte id,
// little-endian. No value is longer than XATTR_SIZE_MAX.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr int kAclHeaderBytes = 4;
constexpr int kAclEntryBytes = 8;
constexpr unsigned kAclOwningGroup = 0x04;
constexpr unsigned kAclMask = 0x10;
// Room for 62 entries: owner, owning group, mask, others and named ones.
constexpr std::size_t kCommonAclBytes = kAclHeaderBytes + 62 * kAclEntryBytes;

unsigned littleEndian16(const unsigned char* bytes) {
  return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

// What the ACL lets the file's owning group do: its entry, within the mask.
unsigned owningGroupRights(const char* acl, int length) {
  unsigned group = 7;
  unsigned mask = 7;
  for (int at = kAclHeaderBytes; at + kAclEntryBytes <= length; at += kAclEntryBytes) {
    const auto* entry = reinterpret_cast<const unsigned char*>(acl + at);
    unsigned tag = littleEndian16(entry);
    unsigned rights = littleEndian16(entry + 2) & 7;
    if (tag == kAclOwningGroup) group = rights;
    if (tag == kAclMask) mask = rights;
  }
  return group & mask;
}

// A file without an access ACL: it has none (ENODATA), its file system keeps
// none (EOPNOTSUPP, which is ENOTSUP), or, looked up by name, it is gone
// (whoever checks it later finds that).
bool meansNoAcl(int failure) {
  return failure == ENODATA || failure == EOPNOTSUPP || failure == ENOENT || failure == ENOTDIR;
}

// The access ACL of the file open at `descriptor`, or, when that is -1, of
// the file at `path`, into `acl`: its length, or -1 with errno set. The
// system zeroes a buffer of the size asked for before it reads the value: a
// common ACL is read with a small one, a longer one again whole.
ssize_t readAccessAcl(int descriptor, String path, char (&acl)[XATTR_SIZE_MAX]) {
  auto read = [&](std::size_t size) {
    return descriptor >= 0 ? ::fgetxattr(descriptor, kAccessAcl, acl, size)
                           : ::getxattr(path, kAccessAcl, acl, size);
  };
  ssize_t length = read(kCommonAclBytes);
  if (length < 0 && errno == ERANGE) length = read(sizeof acl);
  return length;
}

}  // namespace

int takeAccessAcl(int to, int fromDescriptor, String fromPath, unsigned* mode) {
  char acl[XATTR_SIZE_MAX];
  ssize_t length = readAccessAcl(fromDescriptor, fromPath, acl);
  if (length < 0 && !meansNoAcl(errno)) return errno;
  if (length <= 0) {
    // None, so none of the directory's default ACL either. Removing one that
    // is not there would still cost a write of the file's metadata.
    if (::fgetxattr(to, kAccessAcl, nullptr, 0) < 0) return meansNoAcl(errno) ? 0 : errno;
    return ::fremovexattr(to, kAccessAcl) == 0 ? 0 : errno;
  }
  if (::fsetxattr(to, kAccessAcl, acl, static_cast<std::size_t>(length), 0) == 0) return 0;
  if (errno != EOPNOTSUPP) return errno;
  // Where no ACL can be kept, the group bits are the owning group's alone,
  // and give it no more than the ACL did; the named users and groups lose
  // their rights.
  unsigned groupRights = owningGroupRights(acl, static_cast<int>(length)) << 3;
  *mode &= ~static_cast<unsigned>(S_IRWXG) | groupRights;
  return 0;
}

unsigned withoutNamedRights(String path, unsigned mode) {
  constexpr auto kGroupBits = static_cast<unsigned>(S_IRWXG);
  if ((mode & kGroupBits) == 0) return mode;
  char acl[XATTR_SIZE_MAX];
  ssize_t length = readAccessAcl(-1, path, acl);
  if (length < 0) return meansNoAcl(errno) ? mode : mode & ~kGroupBits;
  if (length == 0) return mode;
  unsigned groupRights = owningGroupRights(acl, static_cast<int>(length)) << 3;
  return mode & (~kGroupBits | groupRights);
}

}  // namespace quirma::base
