#pragma once
// JSON records over HTTP and in local files.
//   GetJSONDataFromWWW<T>(url, callback, errorCallback): downloads and maps in a routine.
//   LoadJSONFromFile<T>(path): the record, or none when the file does not exist. A file that
//     cannot be read as a T is reported as a JSONDataError and set aside as "<name>.corrupt",
//     so that a later save does not destroy what was there.
//   SaveJSONToFile<T>(path, data, prettyPrint): replaces the file atomically.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonRecord.h"
#include "engine/net/HttpRequest.h"

namespace sh {

enum class JSONDataErrorType { none, load, parse };

class JSONDataError {
 public:
  virtual ~JSONDataError() = default;
  virtual JSONDataErrorType GetErrorType() const { return JSONDataErrorType::none; }
};

// A download that did not complete.
class JSONDataLoadError : public JSONDataError {
 public:
  JSONDataErrorType GetErrorType() const override { return JSONDataErrorType::load; }
};

// A file or answer that is not the record it should be.
class JSONDataParseError : public JSONDataError {
 public:
  JSONDataErrorType GetErrorType() const override { return JSONDataErrorType::parse; }
};

class JSONManager : public eng::Component {
 public:
  static eng::Ref<JSONManager> instance;

  template <class T>
  struct DataLoaderArgs {
    std::string url;
    std::function<void(const T&)> callbackAction;
    std::function<void(const JSONDataError&)> errorCallback;
  };

  void Initialize() {}

  template <class T>
  void GetJSONDataFromWWW(std::string url, std::function<void(const T&)> callback,
                          std::function<void(const JSONDataError&)> errorCallback = {}) {
    StartRoutine(GetData<T>(DataLoaderArgs<T>{std::move(url), std::move(callback), std::move(errorCallback)}));
  }

  template <class T>
  static std::optional<T> LoadJSONFromFile(const std::string& path,
                                           const std::function<void(const JSONDataError&)>& errorCallback = {}) {
    std::optional<std::string> text = ReadIfExists(path);
    if (!text) return std::nullopt;
    if (auto record = eng::json::FromJson<T>(*text, path)) return record;
    SetAside(path);
    if (errorCallback) errorCallback(JSONDataParseError());
    return std::nullopt;
  }

  template <class T>
  static bool SaveJSONToFile(const std::string& path, const T& data, bool prettyPrint) {
    return eng::json::SaveFile(path, data, prettyPrint);
  }

 private:
  static std::optional<std::string> ReadIfExists(const std::string& path);
  static void SetAside(const std::string& path);

  template <class T>
  eng::Routine GetData(DataLoaderArgs<T> args) {
    eng::HttpRequest http = eng::HttpRequest::Get(args.url);
    co_await http.Wait();
    if (http.succeeded()) {
      eng::LogInfo(http.text());
      if (auto record = eng::json::FromJson<T>(http.text(), args.url)) {
        if (args.callbackAction) args.callbackAction(*record);
      } else if (args.errorCallback) {
        args.errorCallback(JSONDataParseError());
      }
    } else if (args.errorCallback) {
      args.errorCallback(JSONDataLoadError());
    }
    co_await eng::NextFrame();
  }
};

}  // namespace sh
