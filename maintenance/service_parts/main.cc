// QVMAN33's entry, start-up and its cycles.
#include <cstring>

#include "common/data_paths.h"
#include "common/missing_files.h"
#include "common/records/item_record.h"
#include "maintenance/service_parts/rules.h"
#include "maintenance/service_parts/service_parts.h"

namespace qvman33 {

namespace rec = qv::records;

namespace {

// The audit fields need the chosen item's description, which the relation
// record does not hold: the one working storage of this library keeps it.
const char* g_chosen = nullptr;

void RelationAuditFields(qv::common::AuditText& text, const char* relation) {
  AuditFields(text, relation, g_chosen + rec::item::kDescription.offset);
}

const qv::common::MaintainedRecord kRelationMaintenance = {
    {0, 0},  // the relation form: image and key at its start
    // The cycle always shows the relation it stores, under its own key.
    {"", ""},
    {kInsertPrefix, kChangePrefix, kDeletePrefix, RelationAuditFields}};

}  // namespace

void SetStartingValues(char* d) {
  std::memset(d, ' ', kSize);
  std::memset(d + kPickCount, '0', 3);
  std::memset(d + kQuantity, '0', 21);  // quantity, average cost
}

PartsState::PartsState()
    : dialog({kDefinition, kVersion, 'S', kLeaveCode, kAction, kMessage, kMessageWidth}, data,
             kSize),
      ini(qv::common::DataRootDescriptor()),
      items(rec::ItemFileDescriptor()),
      relations(rec::ServiceItemDescriptor()),
      relation_form({kDefinition, kVersion, 'S', kLeaveCode, 0, qv::dialog::kNoMessageField, 0},
                    relation, sizeof relation),
      maintenance(kRelationMaintenance, relations, relation_form, return_code,
                  {/*file_held_open=*/false,
                   [this](std::string_view text) { return_code = dialog.ShowMessage(text); }}) {
  SetStartingValues(data);
  qv::common::InitialDataRoot(data_root);
  ini.set_path(qv::common::kDataRootPath);
  files.Declare({&ini, &items, &relations});
  rec::InitNewItem(chosen);
  std::memset(relation, ' ', sizeof relation);
  g_chosen = chosen;
}

bool ServiceParts::Call(std::string_view procedure) {
  s_.return_code = d_.CallDialog(procedure);
  return d_.error_code() == 0;
}

bool ServiceParts::Message(std::string_view utf8) {
  s_.return_code = d_.ShowMessage(utf8);
  return d_.error_code() == 0;
}

void ServiceParts::Run() {
  qv::common::ReadDataRoot(s_.ini, s_.data_root);
  qv::common::BuildDataPaths(s_.data_root, s_.item_path, rec::kItemFileSuffix);
  qv::common::BuildDataPaths(s_.data_root, s_.relation_path, rec::kServiceItemFileSuffix);
  s_.items.set_path(std::string_view(s_.item_path, 100));
  s_.relations.set_path(std::string_view(s_.relation_path, 100));
  const bool started = d_.StartDialog(SetStartingValues);
  s_.return_code = d_.return_code();
  if (!started) return;
  // An open for update creates the missing file and never empties one that
  // another workstation has just made.
  qv::common::CreateMissingFiles({&s_.relations});
  while (ServiceItemCycle()) {
  }
}

}  // namespace qvman33

namespace {

void ServicePartsMain(qvman33::PartsState& s, qv::frame::Params& p) {
  qvman33::ServiceParts(s, p).Run();
}

// ServiceItemsCallParameters: the user (10) and the service code (20).
constexpr qv::frame::ItemDecl kItems[] = {{10}, {20}};

}  // namespace

QV_MODULE(QVMAN33, qvman33::PartsState, ServicePartsMain, kItems)
