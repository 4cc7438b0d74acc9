/*
 * Describes the imported document file, whose single key joins number and issuer, so two issuers
 * may share a number.
 */
#include "common/records/imported_document_record.h"

namespace qv::records {

rf::FileDescriptor ImportedDocumentDescriptor() {
  rf::FileDescriptor d;
  d.select_name = "CANCE";
  d.organization = rf::Organization::kIndexed;
  d.record_length = kImportedDocumentLength;
  d.keys = {rf::Key({{imported_document::kNumber, imported_document::kKeyWidth}})};
  d.has_status_item = true;
  return d;
}

}  // namespace qv::records
