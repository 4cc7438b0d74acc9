/*
 * Fills in the two parameter sets that the shared register code runs on; the initializers are
 * positional, so their order must follow the struct's fields.
 */
#include "launcher/user_registers/user_twins.h"

#include "common/records/menu_user_record.h"
#include "common/records/report_user_record.h"

namespace user_registers {

namespace mu = qv::records::menu_user;
namespace ru = qv::records::report_user;

// The flag at offset 209 is the last byte of the 210-byte block.
const UserRegisterTwin kMenuUsers = {
    "QVMAN17", "C:\\QV\\PRG\\QVMAN17", 53, 210, mu::Descriptor, mu::kSuffix, "QVMAN00.DTA",
    mu::kLength, mu::kRightCount, /*admin_flag_at=*/209, /*protected_right=*/0,
    /*needs_data_root=*/false, /*shows_read_error=*/true};

const UserRegisterTwin kReportUsers = {
    "QVMAP25", "C:\\QV\\PRG\\QVMAP25", 54, 222, ru::Descriptor, ru::kSuffix, "QVMAP00.DTA",
    ru::kLength, ru::kRightCount, /*admin_flag_at=*/-1, /*protected_right=*/21,
    /*needs_data_root=*/true, /*shows_read_error=*/false};

}  // namespace user_registers
