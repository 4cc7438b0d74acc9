// Which indexed files live on a PostgreSQL server, and under which name.
//
// Two settings of the workstation point the shared data files of one data
// root at a server (docs/settings.md, "Server backend"):
//   QV_SERVER_ROOT  the data root as the first line of C:\QV\PRG\QVMAN.INI
//                   names it (F:\DADOS, \\filesrv\frota, C:), or a host path;
//   QV_SERVER       the libpq connection string of the server (host, port,
//                   dbname, user, ...), without a password.
// With both set, an indexed file whose host path lies in the host folder of
// the data root's \QV tree is a server file, except the workstation's own
// local folders C:\QV\PRG and C:\QV\TMP (the viewer settings, the work files),
// which stay local even when the data root is C:. Without both, no file is.
//
// A server file is named on the server by its path below the data root, as
// the programs write it ("\QV\DTA\QVMAN01.DTA"), so that workstations that
// reach the data root by different drive letters or shares meet in the same
// tables. The name is compared byte for byte (letter case kept, as on the
// host). "." and ".." steps are resolved first: a path that climbs out of
// the tree is not a server file.
#pragma once

#include <string>

namespace qv::rf {

struct ServerFile {
  std::string conninfo;  // QV_SERVER as it stands
  std::string name;      // "\QV\DTA\QVMAN01.DTA"
};

// True, with `out` filled, when the indexed file at this host path is a
// server file under the current settings (read at every call).
bool FindServerFile(const std::string& host_path, ServerFile* out);

}  // namespace qv::rf
