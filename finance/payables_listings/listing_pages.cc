/*
 * Turns amount digits into cents and picks which of a title's two amounts a listing uses.
 */
#include "finance/payables_listings/listing_pages.h"

#include "common/records/payable_title_record.h"

namespace qvmap06 {

namespace t = qv::records::title;

std::int64_t Cents(std::string_view digits11) {
  std::int64_t v = 0;
  // A character that is no digit counts as 0 but keeps its place: "12 45" gives 12045.
  for (char c : digits11) v = v * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return v;
}

std::string_view ChosenAmount(const ListingRun& run, const char* title) {
  const t::Field f = run.options.use_title_amount ? t::kAmount : t::kPaidAmount;
  return {title + f.offset, static_cast<std::size_t>(f.width)};
}

}  // namespace qvmap06
