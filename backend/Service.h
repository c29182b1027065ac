#pragma once
// The backend's core: every address the game's backend client and the identity stand-in
// use, answered from the store. It knows nothing of sockets; HttpServer carries requests to
// it and its answers back, and tests may call it directly.
//
// Every address is /<application id>/<REST key>/<path>; the id and key are checked first.
// Answers are JSON; a refusal is {"code": number, "message": text} with a 4xx status.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/Store.h"

namespace backend {

struct ServiceSettings {
  std::string applicationId;
  std::string restKey;
  std::size_t maxBodyBytes = 64 * 1024;
};

struct Request {
  std::string method;
  std::string path;  // decoded, without the query
  std::multimap<std::string, std::string> query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct Response {
  int status = 200;
  nlohmann::json body;
};

// The refusals, each with its status, code and message.
enum class Refusal {
  badKeys,
  noSuchAddress,
  wrongMethod,
  notJson,
  badBody,
  badQuery,
  tooLarge,
  noUserToken,
  badUserToken,
  badLogin,
  loginTaken,
  noRecord,
  ownerHasRecord,
  codeTaken,
  staleRecord,
  badAccessToken,
  noPublicProfile,
  serverFault,
};

struct RefusalRow {
  Refusal refusal;
  int status;
  int code;
  std::string_view message;
};

// The JSON answer of a refusal; `detail` replaces the message where it says more.
Response refuse(Refusal refusal, std::string_view detail = {});

class Service {
 public:
  Service(Store& store, ServiceSettings settings);

  Response handle(const Request& request);

  // The path as it may be logged: the address pattern without the id, key, tokens or
  // record ids ("/data/data_tbl/{objectId}"), or "(unknown address)".
  static std::string describe(std::string_view path);

  const ServiceSettings& settings() const { return settings_; }

  struct Call;
  using Handler = Response (Service::*)(const Call&);

 private:
  Response registerUser(const Call& call);
  Response login(const Call& call);
  Response socialLogin(const Call& call);
  Response logout(const Call& call);
  Response isValidUserToken(const Call& call);
  Response createRecord(const Call& call);
  Response findRecords(const Call& call);
  Response readRecord(const Call& call);
  Response updateRecord(const Call& call);
  Response issueAccessToken(const Call& call);
  Response profile(const Call& call);

  struct Route {
    std::string_view method;
    std::string_view path;  // a segment in braces matches any one segment
    Handler handler;
  };
  static const Route routes[];

  Store& store_;
  ServiceSettings settings_;
};

}  // namespace backend
