#include "base/base.h"

#include <linux/limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstring>

namespace quirma::base {

namespace {

// The access ACL as the system keeps it, in an extended attribute: a 4-byte
// version, then entries of a 2-byte tag, 2-byte permissions and a 4-byte id,
// little-endian. No value is longer than XATTR_SIZE_MAX.
constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr int kAclHeaderBytes = 4;
constexpr int kAclEntryBytes = 8;
constexpr unsigned kAclNamedUser = 0x02;
constexpr unsigned kAclOwningGroup = 0x04;
constexpr unsigned kAclNamedGroup = 0x08;
constexpr unsigned kAclMask = 0x10;
constexpr unsigned kAclOther = 0x20;
// Room for 62 entries: owner, owning group, mask, others and named ones.
constexpr std::size_t kCommonAclBytes = kAclHeaderBytes + 62 * kAclEntryBytes;
constexpr auto kGroupBits = static_cast<unsigned>(S_IRWXG);
constexpr auto kOtherBits = static_cast<unsigned>(S_IRWXO);

unsigned littleEndian16(const unsigned char* bytes) {
  return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8;
}

unsigned littleEndian32(const unsigned char* bytes) {
  return littleEndian16(bytes) | littleEndian16(bytes + 2) << 16;
}

// What an ACL lets each kind of user do, as the system applies it.
struct AclRights {
  unsigned owningGroup = 7;  // its entry, within the mask
  unsigned other = 7;
  // What every named user, and every named group, may do, within the mask.
  unsigned leastNamedUser = 7;
  unsigned leastNamedGroup = 7;
  // What the entry for the group a new file got in place of the ACL's
  // owning group gives, within the mask: all where the group was kept or the
  // ACL does not name it, and where that group is not known, what every
  // named group may do.
  unsigned takenGroup = 7;
};

AclRights rightsOf(const char* acl, int length, GroupTaken taken = {}) {
  unsigned group = 7;
  unsigned mask = 7;
  unsigned other = 7;
  unsigned user = 7;
  unsigned named = 7;
  unsigned namedTaken = 7;
  for (int at = kAclHeaderBytes; at + kAclEntryBytes <= length; at += kAclEntryBytes) {
    const auto* entry = reinterpret_cast<const unsigned char*>(acl + at);
    unsigned tag = littleEndian16(entry);
    unsigned rights = littleEndian16(entry + 2) & 7;
    if (tag == kAclOwningGroup) group = rights;
    if (tag == kAclMask) mask = rights;
    if (tag == kAclOther) other = rights;
    if (tag == kAclNamedUser) user &= rights;
    if (tag == kAclNamedGroup) named &= rights;
    if (tag == kAclNamedGroup && littleEndian32(entry + 4) == taken.id) namedTaken = rights;
  }
  if (taken.kept) namedTaken = 7;
  if (!taken.known) namedTaken = named;
  return {group & mask, other, user & mask, named & mask, namedTaken & mask};
}

// Gives the entries of the ACL tagged `tag` each at most `rights`.
void lowerEntries(char* acl, int length, unsigned tag, unsigned rights) {
  for (int at = kAclHeaderBytes; at + kAclEntryBytes <= length; at += kAclEntryBytes) {
    auto* entry = reinterpret_cast<unsigned char*>(acl + at);
    if (littleEndian16(entry) == tag) entry[2] &= static_cast<unsigned char>(rights);
  }
}

// The permissions `mode` of a file without an ACL that stands in for one
// whose ACL gives `rights`, so that no one may do more than that ACL let
// them: its group bits give at most what the owning group and each named
// user might do, and where the file's group is not the ACL's (`groupKept`
// false), each named group; its others at most what each named user and
// group might do. A named user gets its own entry even where it is a member
// of the owning group, and without the ACL the named users fall among the
// file's group or its others, which its mode cannot tell apart. A member of
// a named group is one of the file's others, or where it is of the owning
// group too, had what that group has; only in a group that is not the
// ACL's may it be of the file's group.
unsigned withoutAcl(const AclRights& rights, unsigned mode, bool groupKept) {
  unsigned named = rights.leastNamedUser & rights.leastNamedGroup;
  unsigned group = rights.owningGroup & rights.leastNamedUser;
  if (!groupKept) group &= rights.leastNamedGroup;
  return mode & (~(kGroupBits | kOtherBits) | group << 3 | named);
}

// A file without an access ACL: it has none (ENODATA), its file system keeps
// none (EOPNOTSUPP, which is ENOTSUP), or, looked up by name, it is gone
// (whoever checks it later finds that).
bool meansNoAcl(int failure) {
  return failure == ENODATA || failure == EOPNOTSUPP || failure == ENOENT || failure == ENOTDIR;
}

// The access ACL of the file open at `descriptor`, or, when that is -1, of
// the file at `path`, into the XATTR_SIZE_MAX bytes at `acl`: its length, or
// -1 with errno set. The system zeroes a buffer of the size asked for before
// it reads the value: a common ACL is read with a small one, a longer one
// again whole.
ssize_t readAccessAcl(int descriptor, String path, char* acl) {
  auto read = [&](std::size_t size) {
    return descriptor >= 0 ? ::fgetxattr(descriptor, kAccessAcl, acl, size)
                           : ::getxattr(path, kAccessAcl, acl, size);
  };
  ssize_t length = read(kCommonAclBytes);
  if (length < 0 && errno == ERANGE) length = read(XATTR_SIZE_MAX);
  return length;
}

// The ACL from `from` into `acl`: its length (0: none), or -1 with errno set.
// An ACL as read that could not be read is read again where `from` says.
ssize_t aclFrom(AclSource from, char (&acl)[XATTR_SIZE_MAX]) {
  if (from.read == nullptr || from.read->failure != 0) {
    ssize_t length = readAccessAcl(from.descriptor, from.path, acl);
    return length < 0 && meansNoAcl(errno) ? 0 : length;
  }
  if (from.read->length > 0) {
    std::memcpy(acl, from.read->bytes, static_cast<std::size_t>(from.read->length));
  }
  return from.read->length;
}

static_assert(kMostAclBytes == XATTR_SIZE_MAX);

}  // namespace

AccessAcl readAccessAclOf(int descriptor, char* into) {
  ssize_t length = readAccessAcl(descriptor, nullptr, into);
  if (length < 0) return {nullptr, 0, meansNoAcl(errno) ? 0 : errno};
  return {into, static_cast<int>(length), 0};
}

int takeAccessAcl(int to, AclSource from, GroupTaken group, unsigned* mode, bool* unread) {
  char acl[XATTR_SIZE_MAX];
  ssize_t length = aclFrom(from, acl);
  *unread = length < 0;
  if (length < 0) return errno;
  if (length == 0) {
    // None, so none of the directory's default ACL either. Removing one that
    // is not there would still cost a write of the file's metadata.
    if (::fgetxattr(to, kAccessAcl, nullptr, 0) < 0) return meansNoAcl(errno) ? 0 : errno;
    return ::fremovexattr(to, kAccessAcl) == 0 ? 0 : errno;
  }
  int bytes = static_cast<int>(length);
  if (!group.kept) {
    // The members of the ACL's owning group are others to the new file: its
    // owning group and others each get at most what the ACL let both do, as
    // the mode's bits do (the mask follows those). The members of the new
    // file's group, where the ACL names it, had that entry alone; where that
    // group is not known, it may be any group the ACL names.
    AclRights rights = rightsOf(acl, bytes, group);
    unsigned both = rights.owningGroup & rights.other;
    lowerEntries(acl, bytes, kAclOwningGroup, both & rights.takenGroup);
    lowerEntries(acl, bytes, kAclOther, both);
    *mode &= ~kOtherBits | both;
  }
  if (::fsetxattr(to, kAccessAcl, acl, static_cast<std::size_t>(length), 0) == 0) return 0;
  if (errno != EOPNOTSUPP) return errno;
  *mode = withoutAcl(rightsOf(acl, bytes), *mode, group.kept);
  return 0;
}

unsigned withoutNamedRights(const AccessAcl* acl, unsigned mode) {
  if ((mode & (kGroupBits | kOtherBits)) == 0) return mode;
  // What an ACL that was not read, or cannot be, denies is not known: only
  // the owner keeps any bits.
  if (acl == nullptr || acl->failure != 0) return mode & ~(kGroupBits | kOtherBits);
  if (acl->length == 0) return mode;
  return withoutAcl(rightsOf(acl->bytes, acl->length), mode, true);
}

}  // namespace quirma::base
