/*
 * Describes the document file and builds the path of an entry's stored copy from its key and type.
 */
#include "common/records/document_record.h"

namespace qv::records {

rf::FileDescriptor DocumentFileDescriptor() {
  rf::FileDescriptor d;
  d.select_name = kDocumentSelectName;
  d.organization = rf::Organization::kIndexed;
  d.record_length = kDocumentRecordLength;
  d.keys = {rf::Key({{document::kOwner.offset, document::kKeyWidth}})};
  d.has_status_item = true;
  return d;
}

std::string DocumentCopySuffix(std::string_view owner6, std::string_view sequence4,
                               std::string_view type4) {
  // Owner "000123", sequence "0001" and type "PDF " give "\QV\DOC\FC000123_0001.PDF ", blank kept.
  return std::string(kDocumentFolderSuffix) + "\\FC" + std::string(owner6) + "_" +
         std::string(sequence4) + "." + std::string(type4);
}

}  // namespace qv::records
