/*
 * Takes the date from the environment if set there, otherwise from the system clock in local time;
 * `why` is written only on failure.
 */
#include "host/common/local_date.h"

#include <cstdlib>
#include <ctime>

#include "host/common/printable.h"

namespace host {

std::optional<player::Date> Today(std::string& why) {
  if (const char* given = std::getenv(kTodayVariable); given != nullptr) {
    const auto date = player::ParseDate(given);
    if (!date) {
      why = std::string(kTodayVariable) + "='" + Quoted(given) + "' is not a date YYYY-MM-DD";
    }
    // A bad value ends here as nothing, with no fall back to the clock.
    return date;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    why = "the local date cannot be read";
    return std::nullopt;
  }
  // tm_year counts from 1900 and tm_mon from 0: 124, 2, 5 becomes 2024-03-05.
  const player::Date date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  if (!player::IsValidDate(date)) {
    why = "the local date is not between the years 1 and 9999";
    return std::nullopt;
  }
  return date;
}

}  // namespace host
