// The page's sample files: the data directory lives in the browser's
// IndexedDB, file by file. Before a file is read or tested, its stored copy
// is fetched, so that a file another tab saved is seen; after a save, only
// that file is written back.
#pragma once

#include <string>

#include "platform/files/files.h"

namespace web {

class WebStore : public files::Store {
 public:
  // Both wait for the browser's storage (the page yields meanwhile), at most
  // a few seconds; a write still running then goes on in the background and
  // the page warns before it is left.
  void BeforeRead(const std::string& path) override;
  void AfterWrite(const std::string& path) override;
};

}  // namespace web
