#pragma once
// Where a file that cannot be read is set aside: PATH.damaged-STAMP (the
// wall clock's file stamp), with -2, -3, ... when a copy set aside earlier
// has that name, so no earlier copy is ever overwritten. A companion
// suffix (a database's "-wal") counts as taken too.
#include <initializer_list>
#include <string>

namespace platform {

std::string damagedName(const std::string& path, std::initializer_list<const char*> companions = {});

}  // namespace platform
