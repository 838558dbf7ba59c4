// What the windows' export offers to choose, as tables both windows build
// their lists from, each with its caption in Chinese.
#pragma once

#include <string_view>

#include "car_stick/car_names.h"
#include "car_stick/car_settings.h"

namespace tunelark {

struct CarBitRateChoice {
  long bitRate;  // bits a second
  std::string_view caption;
};

// The best first: the default, and what a car's speakers can tell apart at
// most; the lower ones for small sticks.
inline constexpr CarBitRateChoice kCarBitRateChoices[] = {
    {320000, "320 kbps（音质最好）"},
    {256000, "256 kbps"},
    {192000, "192 kbps"},
    {128000, "128 kbps（最省空间）"},
};
static_assert(kCarBitRateChoices[0].bitRate == kDefaultCarBitRate);

struct CarNamesChoice {
  CarNames names;
  std::string_view name;  // as the command line's --car-names and the settings file write it
  std::string_view caption;
};

inline constexpr CarNamesChoice kCarNamesChoices[] = {
    {CarNames::Number, "number", "编号 + 标题（001 歌名.mp3）"},
    {CarNames::Title, "title", "只有标题（歌名.mp3）"},
    {CarNames::NumberOnly, "number-only", "只有编号（001.mp3，车机不显示中文时）"},
};
static_assert(kCarNamesChoices[0].names == CarSettings{}.names);

}  // namespace tunelark
