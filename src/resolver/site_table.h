// The supported sites, in the order of the site list. Everything that is one
// site's own (its row, hosts, markers and recipe) lives in its file under
// sites/; this list only puts the rows in order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "resolver/resolver_view.h"

namespace tunelark {

struct SiteRow;

// A recipe gets the row it belongs to, for its check token and title
// markers.
using SiteRecipe = RecipeResult (*)(ResolverView& view, const SiteRow& site);

struct SiteRow {
  std::string_view key{};         // short name: command line, fixtures, sites/<key>.cpp
  std::string_view label{};       // item text of the site list, GBK bytes
  std::string_view checkToken{};  // must occur in the play page; empty for a retired row
  std::string_view titleStart{};  // title markers of the play page
  std::string_view titleEnd{};
  SiteRecipe recipe = nullptr;
  // A play page of the site as the command line's help shows it; empty for a
  // site the help does not show.
  std::string_view examplePage{};
};

// The rows, each defined in its site's file.
extern const SiteRow kHi193Site;
extern const SiteRow kDjkkSite;
extern const SiteRow k92ccSite;
extern const SiteRow kDjrrrSite;
extern const SiteRow k3378Site;
extern const SiteRow kHcdjSite;
extern const SiteRow kDj97Site;
extern const SiteRow kMixdjSite;
extern const SiteRow kMvpdjSite;
extern const SiteRow kDj520Site;
extern const SiteRow k9kuSite;
extern const SiteRow kCcc333Site;
extern const SiteRow kMydj99Site;

// An ordered list of rows that reads like an array of SiteRow.
template <std::size_t N>
class SiteRows {
 public:
  class Iterator {
   public:
    constexpr explicit Iterator(const SiteRow* const* at) : at_(at) {}
    const SiteRow& operator*() const { return **at_; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    const SiteRow* const* at_;
  };

  constexpr explicit SiteRows(std::array<const SiteRow*, N> rows) : rows_(rows) {}

  const SiteRow& operator[](std::size_t row) const { return *rows_[row]; }
  static constexpr std::size_t size() { return N; }
  Iterator begin() const { return Iterator(rows_.data()); }
  Iterator end() const { return Iterator(rows_.data() + N); }

 private:
  std::array<const SiteRow*, N> rows_;
};

// The site list's order: a row's index is the position of its item.
inline constexpr SiteRows SiteTable{std::array{
    &kHi193Site,
    &kDjkkSite,
    &k92ccSite,
    &kDjrrrSite,
    &k3378Site,
    &kHcdjSite,
    &kDj97Site,
    &kMixdjSite,
    &kMvpdjSite,
    &kDj520Site,
    &k9kuSite,
    &kCcc333Site,
    &kMydj99Site,
}};

inline constexpr std::size_t kSiteCount = SiteTable.size();

// The row whose key is `key` (exact, lower case), or -1.
int FindSiteByKey(std::string_view key);

}  // namespace tunelark
