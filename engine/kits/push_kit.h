#pragma once
// The push-notification kit: started once with the app's push application id (a build setting,
// "push.app_id"). Starting logs one line; there are no topics, tags or handlers.
#include <string>
#include <string_view>

namespace gw {

class PushKit {
 public:
  // Forgets the start (a new engine, tests).
  void reset();
  // Starts the kit's default instance; logs "push: started with application id \"ID\"". A
  // second start logs nothing and keeps the first id.
  void initialize(std::string_view app_id);
  bool initialized() const { return initialized_; }
  const std::string& app_id() const { return app_id_; }

 private:
  bool initialized_ = false;
  std::string app_id_;
};

// The process-wide push-notification kit.
PushKit& push_kit();

}  // namespace gw
