/*
 * These tests check ResolveAddressReference, which resolves a reference against a base address the
 * way a browser follows a link. Each case gives a base, a reference and the expected result, and a
 * failing case prints as the quoted reference and its base. The first suite holds the standard's
 * normal and abnormal examples. The second holds forms found on pages: a base with no path gains
 * "/", a "//" reference takes the base's scheme, a first segment with a colon is a scheme unless
 * it starts with a digit or follows "./", percent escapes and spaces are kept, userinfo and port
 * survive, and the base's fragment is dropped.
 */
#include "net/address_reference.h"

#include <gtest/gtest.h>

#include <string>

namespace tunelark {
namespace {

// base is the address the reference was found at, and resolved is the exact expected string.
struct ReferenceCase {
  std::string base;
  std::string reference;
  std::string resolved;
};

// The reference is quoted so that the empty reference shows as "" in failure output.
void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << '"' << c.reference << "\" against " << c.base; }

class AddressReference : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(AddressReference, ResolvesAsABrowserFollowsIt) {
  EXPECT_EQ(ResolveAddressReference(GetParam().base, GetParam().reference), GetParam().resolved);
}

// RFC 3986 section 5.4's normal and abnormal examples, against its base.
constexpr const char* kRfcBase = "http://a/b/c/d;p?q";

INSTANTIATE_TEST_SUITE_P(
    Rfc3986Examples, AddressReference,
    ::testing::Values(ReferenceCase{kRfcBase, "g:h", "g:h"}, ReferenceCase{kRfcBase, "g", "http://a/b/c/g"},
                      ReferenceCase{kRfcBase, "./g", "http://a/b/c/g"}, ReferenceCase{kRfcBase, "g/", "http://a/b/c/g/"},
                      ReferenceCase{kRfcBase, "/g", "http://a/g"}, ReferenceCase{kRfcBase, "//g", "http://g"},
                      ReferenceCase{kRfcBase, "?y", "http://a/b/c/d;p?y"},
                      ReferenceCase{kRfcBase, "g?y", "http://a/b/c/g?y"},
                      ReferenceCase{kRfcBase, "#s", "http://a/b/c/d;p?q#s"},
                      ReferenceCase{kRfcBase, "g#s", "http://a/b/c/g#s"},
                      ReferenceCase{kRfcBase, "g?y#s", "http://a/b/c/g?y#s"},
                      ReferenceCase{kRfcBase, ";x", "http://a/b/c/;x"},
                      ReferenceCase{kRfcBase, "g;x?y#s", "http://a/b/c/g;x?y#s"},
                      ReferenceCase{kRfcBase, "", "http://a/b/c/d;p?q"}, ReferenceCase{kRfcBase, ".", "http://a/b/c/"},
                      ReferenceCase{kRfcBase, "./", "http://a/b/c/"}, ReferenceCase{kRfcBase, "..", "http://a/b/"},
                      ReferenceCase{kRfcBase, "../", "http://a/b/"}, ReferenceCase{kRfcBase, "../g", "http://a/b/g"},
                      ReferenceCase{kRfcBase, "../..", "http://a/"}, ReferenceCase{kRfcBase, "../../g", "http://a/g"},
                      ReferenceCase{kRfcBase, "../../../g", "http://a/g"},
                      ReferenceCase{kRfcBase, "../../../../g", "http://a/g"},
                      ReferenceCase{kRfcBase, "/./g", "http://a/g"}, ReferenceCase{kRfcBase, "/../g", "http://a/g"},
                      ReferenceCase{kRfcBase, "g.", "http://a/b/c/g."}, ReferenceCase{kRfcBase, ".g", "http://a/b/c/.g"},
                      ReferenceCase{kRfcBase, "g..", "http://a/b/c/g.."},
                      ReferenceCase{kRfcBase, "..g", "http://a/b/c/..g"},
                      ReferenceCase{kRfcBase, "./../g", "http://a/b/g"},
                      ReferenceCase{kRfcBase, "./g/.", "http://a/b/c/g/"},
                      ReferenceCase{kRfcBase, "g/./h", "http://a/b/c/g/h"},
                      ReferenceCase{kRfcBase, "g/../h", "http://a/b/c/h"},
                      ReferenceCase{kRfcBase, "g;x=1/./y", "http://a/b/c/g;x=1/y"},
                      ReferenceCase{kRfcBase, "g;x=1/../y", "http://a/b/c/y"},
                      ReferenceCase{kRfcBase, "g?y/./x", "http://a/b/c/g?y/./x"},
                      ReferenceCase{kRfcBase, "g#s/../x", "http://a/b/c/g#s/../x"},
                      ReferenceCase{kRfcBase, "http:g", "http:g"}));

// What pages hold: a host without a path, protocol-relative media hosts,
// a colon inside a path, bytes that stay as they are.
INSTANTIATE_TEST_SUITE_P(
    PageReferences, AddressReference,
    ::testing::Values(ReferenceCase{"http://www.x.com", "song.mp3", "http://www.x.com/song.mp3"},
                      ReferenceCase{"https://www.x.com/play/1.html", "//cdn.x.com/a.mp3", "https://cdn.x.com/a.mp3"},
                      ReferenceCase{"http://www.x.com/play/1.html#top", "2.html", "http://www.x.com/play/2.html"},
                      ReferenceCase{"http://www.x.com/play/1.html", "a:b/c.mp3", "a:b/c.mp3"},
                      ReferenceCase{"http://www.x.com/play/1.html", "./a:b.mp3", "http://www.x.com/play/a:b.mp3"},
                      ReferenceCase{"http://www.x.com/play/1.html", "1x:y.mp3", "http://www.x.com/play/1x:y.mp3"},
                      ReferenceCase{"http://www.x.com/p/", "%E6%AD%8C 1.mp3", "http://www.x.com/p/%E6%AD%8C 1.mp3"},
                      ReferenceCase{"http://u:p@www.x.com:81/p/q", "../r", "http://u:p@www.x.com:81/r"},
                      ReferenceCase{"HTTP://www.x.com/p/q", "JavaScript:play()", "JavaScript:play()"}));

// A base must have a scheme. A path-only or empty base resolves nothing, even when the reference
// is itself a full address.
TEST(AddressReferenceBase, WithoutASchemeResolvesNothing) {
  EXPECT_EQ(ResolveAddressReference("/play/1.html", "a.mp3"), std::nullopt);
  EXPECT_EQ(ResolveAddressReference("", "http://x/a.mp3"), std::nullopt);
}

}  // namespace
}  // namespace tunelark
