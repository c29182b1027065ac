/*
 * Answers each request in one pass: handle compares the id and key, picks a row of the routes
 * table, parses a POST or PUT body and calls that row's handler with a Call. The handlers check
 * session and input, leave stored state to the Store, and shape its result through answer, written
 * or refuse. Because handle lets only JSON objects through for POST and PUT, those handlers search
 * the body without testing its type again. The object holds just the store reference and its
 * settings, so what must last between requests, such as sessions and access tokens, goes through
 * the store.
 */
#include "backend/Service.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "backend/Secrets.h"

namespace backend {

namespace {

// The thousands digit of a code groups the refusals: 1 for the request itself and server faults, 2
// for user sessions, 3 for accounts, 4 for records, 5 for access tokens. refuse looks rows up by
// their enumerator, so their order here does not matter.
constexpr RefusalRow refusalRows[] = {
    {Refusal::badKeys, 401, 1001, "The application id or REST key is not right."},
    {Refusal::noSuchAddress, 404, 1002, "No such address."},
    {Refusal::wrongMethod, 405, 1003, "This address does not take that method."},
    {Refusal::notJson, 400, 1004, "The body is not valid JSON."},
    {Refusal::badBody, 400, 1005, "The body does not have the fields this address needs."},
    {Refusal::badQuery, 400, 1006, "The query cannot be read."},
    {Refusal::tooLarge, 413, 1007, "The request is too large."},
    {Refusal::noUserToken, 401, 2001, "This request needs a user token."},
    {Refusal::badUserToken, 401, 2002, "The user token is not valid."},
    {Refusal::badLogin, 401, 3001, "Invalid login or password."},
    {Refusal::loginTaken, 409, 3002, "A user with this e-mail address already exists."},
    {Refusal::noRecord, 404, 4001, "No such record."},
    {Refusal::ownerHasRecord, 409, 4002, "This player already has a record."},
    {Refusal::codeTaken, 409, 4003, "This friend code is taken."},
    {Refusal::staleRecord, 409, 4004, "The record has changed since it was read."},
    {Refusal::badAccessToken, 401, 5001, "The access token is not valid."},
    {Refusal::noPublicProfile, 403, 5002, "The access token does not grant \"public_profile\"."},
    {Refusal::serverFault, 500, 1000, "The server could not complete the request."},
};

// A JSON body may nest this deep (a record is one level, a log-in two).
constexpr int maxDepth = 4;
// Longest text a user's field may hold, in bytes.
constexpr std::size_t maxTextBytes = 254;
// Longest password, in bytes; the hash takes any length, this bounds the work.
constexpr std::size_t maxPasswordBytes = 128;
// Upper bound of pageSize in findRecords. The refusal text there spells the number out, so change
// both together.
constexpr std::int64_t maxPageSize = 1000;

// The profile fields the identity stand-in keeps, and which of them a token request needs.
struct ProfileField {
  std::string_view name;
  // A required field must be present and not empty in a token request; the others may be left out.
  bool required;
};
// "id" is listed so that a fields mapping and the fields query may name it, but issueAccessToken
// refuses it as a member of its request.
constexpr ProfileField profileFields[] = {
    {"id", false},     {"name", true},   {"first_name", false}, {"last_name", false},
    {"email", true},   {"gender", false}, {"locale", false},
};
bool isProfileField(std::string_view name) {
  return std::any_of(std::begin(profileFields), std::end(profileFields), [&](auto& f) { return f.name == name; });
}

// The permission socialLogin insists on, and the one a token gets when its request names none.
constexpr std::string_view publicProfile = "public_profile";
constexpr std::array<std::string_view, 2> knownPermissions = {publicProfile, "email"};

// User properties a social log-in may not write: the server's own.
constexpr std::array<std::string_view, 9> reservedProperties = {
    "objectId", "ownerId", "created", "updated", "user-token", "password", "passwordHash", "socialId", "login"};

// Splits a path at its slashes and keeps empty segments: "/a/b/" gives "a", "b" and "". A path
// without a leading slash gives no segments at all. The pieces are views into the path, so its
// text must outlive them.
std::vector<std::string_view> segments(std::string_view path) {
  std::vector<std::string_view> out;
  if (path.empty() || path.front() != '/') return out;
  path.remove_prefix(1);
  while (true) {
    const std::size_t slash = path.find('/');
    out.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return out;
    path.remove_prefix(slash + 1);
  }
}

// Matches the segments after the id and key against a pattern; the brace segment's value
// goes to `captured`.
bool matches(std::string_view pattern, const std::vector<std::string_view>& parts, std::string_view* captured) {
  // The pattern is split the same way as the path. Patterns must have no empty segment, since
  // front() is called on each one below.
  const auto wanted = segments(pattern);
  // The two extra parts are the id and key. "/data/data_tbl/{objectId}" has three segments, so it
  // fits only a path of five, and the captured value is parts[4].
  if (parts.size() != wanted.size() + 2) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const std::string_view part = parts[i + 2];
    if (wanted[i].front() == '{') {
      // A path ending in a slash has an empty last part; it must not pass as an empty id or token.
      if (part.empty()) return false;
      // Written as soon as the brace segment is met, so the value counts only when the whole match
      // returns true.
      if (captured) *captured = part;
    } else if (wanted[i] != part) {
      return false;
    }
  }
  return true;
}

// Bytes from 0x80 up pass, so UTF-8 text is accepted. The unsigned parameter matters: as negative
// chars those bytes would compare below 0x20.
bool hasControlCharacters(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string lowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// name@domain.tld, within the lengths mail allows, no spaces.
bool isEmail(std::string_view text) {
  if (text.size() > maxTextBytes || hasControlCharacters(text) || text.find(' ') != std::string_view::npos) return false;
  const std::size_t at = text.find('@');
  // Exactly one "@" is allowed, with 1 to 64 bytes before it.
  if (at == 0 || at == std::string_view::npos || at > 64 || text.find('@', at + 1) != std::string_view::npos)
    return false;
  const std::string_view domain = text.substr(at + 1);
  const std::size_t dot = domain.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size() && domain.find("..") == std::string_view::npos;
}

// A user property name a mapping may write: a plain identifier that is not the server's.
bool isPropertyName(std::string_view name) {
  if (name.empty() || name.size() > 64 || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
  // The casts to unsigned char here and above keep isalpha and isalnum defined for bytes from 0x80
  // up.
  if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; })) return false;
  // Reserved names are refused so that a mapping cannot set properties such as "passwordHash" or
  // "socialId" from profile data.
  return std::find(reservedProperties.begin(), reservedProperties.end(), name) == reservedProperties.end();
}

// Names must be given in lower case, as the request's map holds them. The pointer leads into the
// request and is null when the header is absent, which callers tell apart from an empty value.
const std::string* header(const Request& request, const std::string& name) {
  const auto it = request.headers.find(name);
  return it == request.headers.end() ? nullptr : &it->second;
}

// The one value of a query parameter; false when it is given more than once.
bool queryValue(const Request& request, const std::string& name, std::optional<std::string>& out) {
  const auto [first, last] = request.query.equal_range(name);
  // An absent parameter is no error: the result is true and out stays empty, so callers must test
  // out as well.
  if (first == last) return true;
  if (std::next(first) != last) return false;
  out = first->second;
  return true;
}

// The whole text must be the number: "12a", " 12", "+12" and the empty text are refused, and so is
// a number too big for 64 bits. A number that parses but lies outside low to high has already been
// written to out, so use out only after true.
bool wholeNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

// A text member of a body: absent is fine unless required; present must be a string of
// at most maxBytes without control characters.
bool textMember(const nlohmann::json& body, std::string_view name, bool required, std::size_t maxBytes,
                std::optional<std::string>& out) {
  const auto it = body.find(name);
  // Success with out left empty means the member was absent; callers may dereference out without a
  // test only for required members.
  if (it == body.end()) return !required;
  if (!it->is_string()) return false;
  const auto& text = it->get_ref<const std::string&>();
  // An empty text is refused for a required member but accepted for an optional one. The size
  // counts bytes, not characters.
  if (text.size() > maxBytes || hasControlCharacters(text) || (required && text.empty())) return false;
  out = text;
  return true;
}

// Refuses a body with any member outside the list, so a misspelt or extra member gives an error
// instead of being ignored. The body must be an object.
bool onlyMembers(const nlohmann::json& body, std::initializer_list<std::string_view> names) {
  for (const auto& [name, value] : body.items())
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
  return true;
}

// The server's own fields are written after the properties are copied, so they win over properties
// of the same name. A user owns itself, hence ownerId equals objectId. The token is null on
// registration, which opens no session.
nlohmann::json userObject(const User& user, const std::string* token) {
  nlohmann::json out = user.properties;
  out["objectId"] = user.objectId;
  out["ownerId"] = user.objectId;
  out["created"] = user.created;
  if (token) out["user-token"] = *token;
  return out;
}

Response answer(nlohmann::json body) { return {200, std::move(body)}; }

}  // namespace

// Each Refusal must have a row in refusalRows, because the found row is used without a test for
// the end. A new enumerator therefore needs its row at the same time.
Response refuse(Refusal refusal, std::string_view detail) {
  const auto& row = *std::find_if(std::begin(refusalRows), std::end(refusalRows),
                                  [&](const RefusalRow& r) { return r.refusal == refusal; });
  return {row.status, {{"code", row.code}, {"message", detail.empty() ? row.message : detail}}};
}

// What a handler gets for one request. The reference and the view point into the Request given to
// handle, so a Call must not outlive that call. The segment is the brace value of the matched
// pattern, and the body is JSON null for GET.
struct Service::Call {
  const Request& request;
  std::string_view segment;
  nlohmann::json body;
};

// handle takes the first row whose path and method both fit, so an address with two methods has
// two rows. describe returns these patterns as loggable text, so they must hold nothing secret.
const Service::Route Service::routes[] = {
    {"POST", "/users/register", &Service::registerUser},
    {"POST", "/users/login", &Service::login},
    {"POST", "/users/social/facebook/sdk/login", &Service::socialLogin},
    {"GET", "/users/logout", &Service::logout},
    {"GET", "/users/isvalidusertoken/{token}", &Service::isValidUserToken},
    {"POST", "/data/data_tbl", &Service::createRecord},
    {"GET", "/data/data_tbl", &Service::findRecords},
    {"GET", "/data/data_tbl/{objectId}", &Service::readRecord},
    {"PUT", "/data/data_tbl/{objectId}", &Service::updateRecord},
    {"POST", "/identity/token", &Service::issueAccessToken},
    {"GET", "/identity/me", &Service::profile},
};

// Only a reference to the store is kept, so the store must outlive the service.
Service::Service(Store& store, ServiceSettings settings) : store_(store), settings_(std::move(settings)) {}

std::string Service::describe(std::string_view path) {
  // The id and key are not compared and the method is not looked at, so a request that handle
  // refuses for either still gets its pattern.
  const auto parts = segments(path);
  for (const Route& route : routes)
    if (matches(route.path, parts, nullptr)) return std::string(route.path);
  return "(unknown address)";
}

Response Service::handle(const Request& request) {
  const auto parts = segments(request.path);
  // Guarantees that parts[0] and parts[1] exist. The keys are compared before any route, so a
  // caller with wrong ones cannot learn which addresses exist.
  if (parts.size() < 3) return refuse(Refusal::noSuchAddress);
  // Both compared whole, whatever the first one gave.
  const bool idRight = secrets::sameText(parts[0], settings_.applicationId);
  const bool keyRight = secrets::sameText(parts[1], settings_.restKey);
  if (!idRight || !keyRight) return refuse(Refusal::badKeys);

  const Route* found = nullptr;
  bool pathKnown = false;
  std::string_view segment;
  for (const Route& route : routes) {
    if (!matches(route.path, parts, &segment)) continue;
    // Remembers that the address exists under some method, which separates a 405 from a 404 when
    // no row fits both.
    pathKnown = true;
    if (route.method == request.method) {
      found = &route;
      break;
    }
  }
  if (!found) return refuse(pathKnown ? Refusal::wrongMethod : Refusal::noSuchAddress);

  Call call{request, segment, nullptr};
  if (request.method == "POST" || request.method == "PUT") {
    // The size is checked before parsing, so an oversized body costs no parse.
    if (request.body.size() > settings_.maxBodyBytes) return refuse(Refusal::tooLarge);
    bool tooDeep = false;
    call.body = nlohmann::json::parse(
        request.body,
        [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
          // The flag stays set once the limit is passed, so the callback rejects everything after
          // it too. It is also tested after the parse, because a value dropped by the callback is
          // not a syntax error.
          tooDeep = tooDeep || depth > maxDepth;
          return !tooDeep;
        },
        false);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    if (tooDeep || call.body.is_discarded()) return refuse(Refusal::notJson);
    if (!call.body.is_object()) return refuse(Refusal::badBody, "The body must be a JSON object.");
  }
  try {
    // Exceptions from the store, the hashing or JSON access in a handler end here as a plain 500;
    // their text is not sent to the client.
    return (this->*found->handler)(call);
  } catch (const std::exception&) {
    return refuse(Refusal::serverFault);
  }
}

// --- accounts

Response Service::registerUser(const Call& call) {
  std::optional<std::string> email, password;
  if (!onlyMembers(call.body, {"email", "password"}) || !textMember(call.body, "email", true, maxTextBytes, email) ||
      !textMember(call.body, "password", true, maxPasswordBytes, password))
    return refuse(Refusal::badBody, "Registration needs \"email\" and \"password\" texts.");
  if (!isEmail(*email)) return refuse(Refusal::badBody, "The e-mail address is not valid.");
  // The address is not looked up first: addEmailUser gives no user when the login is taken, so the
  // outcome is decided in a single store call.
  const auto user = store_.addEmailUser(lowerAscii(*email), secrets::hashPassword(*password));
  if (!user) return refuse(Refusal::loginTaken);
  return answer(userObject(*user, nullptr));
}

Response Service::login(const Call& call) {
  std::optional<std::string> login, password;
  if (!onlyMembers(call.body, {"login", "password"}) || !textMember(call.body, "login", true, maxTextBytes, login) ||
      !textMember(call.body, "password", true, maxPasswordBytes, password))
    return refuse(Refusal::badBody, "Log-in needs \"login\" and \"password\" texts.");
  const auto user = store_.userByLogin(lowerAscii(*login));
  // An unknown login and a user without a password both give null, and both end in the same
  // badLogin. The pointer leads into user, which must stay alive until the check is done.
  const std::string* stored = user && user->passwordHash ? &*user->passwordHash : nullptr;
  if (!secrets::verifyPassword(stored, *password)) return refuse(Refusal::badLogin);
  // user can be dereferenced here only because verifyPassword gives false for a null stored form.
  const std::string token = store_.openSession(user->objectId);
  return answer(userObject(*user, &token));
}

Response Service::socialLogin(const Call& call) {
  std::optional<std::string> accessToken;
  const auto mapping = call.body.find("fieldsMapping");
  if (!onlyMembers(call.body, {"accessToken", "fieldsMapping"}) ||
      !textMember(call.body, "accessToken", true, maxTextBytes, accessToken) ||
      (mapping != call.body.end() && !mapping->is_object()))
    return refuse(Refusal::badBody, "The social log-in needs \"accessToken\" and an object \"fieldsMapping\".");
  // Check the whole mapping before anything is read or written.
  if (mapping != call.body.end())
    for (const auto& [field, property] : mapping->items())
      if (!isProfileField(field) || !property.is_string() || !isPropertyName(property.get<std::string>()))
        return refuse(Refusal::badBody, "The fields mapping maps only profile fields onto plain property names.");

  const auto grant = store_.accessGrant(*accessToken);
  if (!grant) return refuse(Refusal::badAccessToken);
  if (std::find(grant->permissions.begin(), grant->permissions.end(), publicProfile) == grant->permissions.end())
    return refuse(Refusal::noPublicProfile);

  nlohmann::json properties = nlohmann::json::object();
  // Fields the profile lacks are skipped. Members are visited in key order, so if two fields map
  // to one property the later one stays: with "email" and "name" both mapped to "label", the name
  // is kept.
  if (mapping != call.body.end())
    for (const auto& [field, property] : mapping->items())
      if (const auto value = grant->profile.find(field); value != grant->profile.end())
        properties[property.get<std::string>()] = *value;
  // at() throws when the profile has no "id", which handle turns into a server fault.
  const User user = store_.socialUser(grant->profile.at("id").get<std::string>(), properties);
  const std::string token = store_.openSession(user.objectId);
  return answer(userObject(user, &token));
}

Response Service::logout(const Call& call) {
  const std::string* token = header(call.request, "user-token");
  if (!token || token->empty()) return refuse(Refusal::noUserToken);
  if (!store_.closeSession(*token)) return refuse(Refusal::badUserToken);
  return answer(nlohmann::json::object());
}

Response Service::isValidUserToken(const Call& call) {
  // The answer is a bare JSON true or false with status 200, so an unknown token is not a refusal
  // here.
  return answer(store_.sessionUser(std::string(call.segment)).has_value());
}

// --- records

namespace {

// The user of the request's session, or the refusal.
std::optional<Response> sessionOf(Store& store, const Request& request, std::string& userId) {
  // The sense is reversed: a returned value means stop and send it, and nothing means success.
  // userId is set only on success.
  const std::string* token = header(request, "user-token");
  if (!token || token->empty()) return refuse(Refusal::noUserToken);
  const auto user = store.sessionUser(*token);
  if (!user) return refuse(Refusal::badUserToken);
  userId = *user;
  return std::nullopt;
}

// Shared by creation and update. Its limits repeat the ones tested in uploadMark.
constexpr const char* uploadMarkRule = "upload-id must be 8 to 64 letters, digits, \"-\" or \"_\".";

// The record goes out with status 200 for a creation as well as an update. The return after the
// switch covers an outcome without a case of its own.
Response written(const Store::Written& result) {
  switch (result.outcome) {
    case Store::Outcome::done: return answer(result.record);
    case Store::Outcome::notFound: return refuse(Refusal::noRecord);
    case Store::Outcome::ownerHasRecord: return refuse(Refusal::ownerHasRecord);
    case Store::Outcome::codeTaken: return refuse(Refusal::codeTaken);
    case Store::Outcome::stale: return refuse(Refusal::staleRecord);
  }
  return refuse(Refusal::serverFault);
}

}  // namespace

namespace {

// The optional "upload-id" header of a record's creation or update: 8 to 64 letters,
// digits, "-" or "_". False when it is there and not so.
bool uploadMark(const Request& request, std::string& out) {
  const std::string* mark = header(request, "upload-id");
  // Without the header, out stays an empty text. A given mark has at least 8 characters, so the
  // empty text can only mean that none was sent.
  if (!mark) return true;
  if (mark->size() < 8 || mark->size() > 64) return false;
  if (!std::all_of(mark->begin(), mark->end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; }))
    return false;
  out = *mark;
  return true;
}

// The optional "record-version" header of an update: the version of the record the client
// merged from, a whole number. False when it is there and not so.
bool readVersion(const Request& request, std::optional<std::int64_t>& out) {
  const std::string* text = header(request, "record-version");
  // An absent header leaves out empty, which is not the same as version 0.
  if (!text) return true;
  std::int64_t version = 0;
  if (!wholeNumber(*text, 0, INT64_MAX, version)) return false;
  out = version;
  return true;
}

}  // namespace

Response Service::createRecord(const Call& call) {
  std::string userId, mark;
  // The session is checked first, so a request without a valid token is refused as such whatever
  // its header mark or body holds.
  if (auto refusal = sessionOf(store_, call.request, userId)) return *refusal;
  if (!uploadMark(call.request, mark)) return refuse(Refusal::badBody, uploadMarkRule);
  const auto fields = records::parseFields(call.body);
  if (!fields) return refuse(Refusal::badBody, fields.error);
  return written(store_.createRecord(userId, fields.value, mark));
}

Response Service::readRecord(const Call& call) {
  std::string userId;
  if (auto refusal = sessionOf(store_, call.request, userId)) return *refusal;
  const auto record = store_.readRecord(std::string(call.segment), userId);
  if (!record) return refuse(Refusal::noRecord);
  return answer(*record);
}

Response Service::updateRecord(const Call& call) {
  std::string userId, mark;
  if (auto refusal = sessionOf(store_, call.request, userId)) return *refusal;
  if (!uploadMark(call.request, mark)) return refuse(Refusal::badBody, uploadMarkRule);
  // Stays empty when the client sends no record-version. The store gets it together with the
  // fields, and a stale outcome comes back as a 409.
  std::optional<std::int64_t> version;
  if (!readVersion(call.request, version)) return refuse(Refusal::badBody, "record-version must be a whole number.");
  const auto fields = records::parseFields(call.body);
  if (!fields) return refuse(Refusal::badBody, fields.error);
  return written(store_.updateRecord(std::string(call.segment), userId, fields.value, mark, version));
}

Response Service::findRecords(const Call& call) {
  std::string userId;
  if (auto refusal = sessionOf(store_, call.request, userId)) return *refusal;
  // Unknown parameters are refused, so a misspelt "were" cannot quietly turn into a lookup without
  // its condition.
  for (const auto& [name, value] : call.request.query)
    if (name != "props" && name != "where" && name != "pageSize" && name != "offset")
      return refuse(Refusal::badQuery, "The lookup takes only props, where, pageSize and offset.");
  std::optional<std::string> props, where, pageSize, offset;
  if (!queryValue(call.request, "props", props) || !queryValue(call.request, "where", where) ||
      !queryValue(call.request, "pageSize", pageSize) || !queryValue(call.request, "offset", offset))
    return refuse(Refusal::badQuery, "Each query parameter may be given once.");

  RecordQuery query;
  if (props) {
    auto parsed = records::parseProps(*props);
    if (!parsed) return refuse(Refusal::badQuery, parsed.error);
    query.props = std::move(parsed.value);
  }
  if (where) {
    auto parsed = records::parseWhere(*where);
    if (!parsed) return refuse(Refusal::badQuery, parsed.error);
    query.where = std::move(parsed.value);
  }
  std::int64_t number = 0;
  if (pageSize) {
    if (!wholeNumber(*pageSize, 1, maxPageSize, number)) return refuse(Refusal::badQuery, "pageSize must be 1 to 1000.");
    query.limit = number;
  }
  if (offset) {
    // pageSize must be handled before this, since the test looks at the limit it sets.
    if (!query.limit || !wholeNumber(*offset, 0, INT64_MAX, number))
      return refuse(Refusal::badQuery, "offset must be a whole number and comes with pageSize.");
    query.offset = number;
  }
  // Friend codes are listed for every record, so that a new code can avoid them; anything
  // else, and any condition on anything else, only for the player's own record.
  const bool forAll =
      !query.props.empty() &&
      std::all_of(query.props.begin(), query.props.end(), [](auto* c) { return records::listedForAll(*c); }) &&
      std::all_of(query.where.begin(), query.where.end(), [](auto& w) { return records::listedForAll(*w.column); });
  // Without props the lookup is always limited to the owner, since all_of is true for an empty
  // list and would otherwise let it through. Conditions count too: listing "code" where "version =
  // 3" would show other players' codes by their version, so it is limited as well.
  if (!forAll) query.ownerId = userId;
  return answer(store_.listRecords(query));
}

// --- the identity stand-in of the social sign-in

Response Service::issueAccessToken(const Call& call) {
  nlohmann::json profile = nlohmann::json::object();
  // Refuses "id" and unknown names before any value is read, so a client cannot choose its own
  // profile id.
  for (const auto& [name, value] : call.body.items())
    if (name != "permissions" && (name == "id" || !isProfileField(name)))
      return refuse(Refusal::badBody, "A token request takes profile fields and permissions.");
  for (const ProfileField& field : profileFields) {
    if (field.name == "id") continue;
    std::optional<std::string> text;
    if (!textMember(call.body, field.name, field.required, maxTextBytes, text))
      return refuse(Refusal::badBody, "A token request needs \"name\" and \"email\" texts; other fields are texts.");
    if (text) profile[std::string(field.name)] = *text;
  }
  // The loop has made sure that "name" and "email" are present as texts, so both can be read
  // without a test.
  if (!isEmail(profile["email"].get<std::string>())) return refuse(Refusal::badBody, "The e-mail address is not valid.");
  profile["email"] = lowerAscii(profile["email"].get<std::string>());
  // First and last name from the name, where the request gives none.
  const std::string name = profile["name"];
  // Splits at the first space: "Ann Mary Lee" gives "Ann" and "Mary Lee". For "Ann" the search
  // gives npos, so the first name is the whole text and no last name is set.
  const std::size_t space = name.find(' ');
  if (!profile.contains("first_name")) profile["first_name"] = name.substr(0, space);
  if (!profile.contains("last_name") && space != std::string::npos) profile["last_name"] = name.substr(space + 1);

  std::vector<std::string> permissions = {std::string(publicProfile)};
  if (const auto asked = call.body.find("permissions"); asked != call.body.end()) {
    if (!asked->is_array()) return refuse(Refusal::badBody, "\"permissions\" must be a list of texts.");
    // A given list replaces the default instead of adding to it. A token asked for with only
    // "email", or with an empty list, is issued but later refused by socialLogin.
    permissions.clear();
    for (const auto& p : *asked) {
      if (!p.is_string() ||
          std::find(knownPermissions.begin(), knownPermissions.end(), p.get<std::string>()) == knownPermissions.end())
        return refuse(Refusal::badBody, "Known permissions are \"public_profile\" and \"email\".");
      // Repeated permissions are kept once, in the order first named.
      if (std::find(permissions.begin(), permissions.end(), p.get<std::string>()) == permissions.end())
        permissions.push_back(p.get<std::string>());
    }
  }
  const std::string token = store_.issueAccessToken(profile, permissions);
  // Nothing above sets "id", so userId must be read after issueAccessToken has had the profile.
  return answer({{"accessToken", token}, {"userId", profile["id"]}, {"permissions", permissions}});
}

Response Service::profile(const Call& call) {
  const std::string* authorization = header(call.request, "authorization");
  constexpr std::string_view bearer = "Bearer ";
  // The prefix is matched exactly, including case and the one space; the rest of the header is
  // taken as the token.
  if (!authorization || !authorization->starts_with(bearer)) return refuse(Refusal::badAccessToken);
  const auto grant = store_.accessGrant(authorization->substr(bearer.size()));
  if (!grant) return refuse(Refusal::badAccessToken);

  std::optional<std::string> fields;
  if (!queryValue(call.request, "fields", fields)) return refuse(Refusal::badQuery, "fields may be given once.");
  if (!fields) return answer(grant->profile);
  // The id is part of the answer whichever fields are asked for. An unknown name refuses the whole
  // request, while a known field this profile lacks is just left out.
  nlohmann::json out = {{"id", grant->profile.at("id")}};
  for (std::string_view name : records::splitList(*fields)) {
    if (!isProfileField(name)) return refuse(Refusal::badQuery, "fields names no known profile field.");
    if (const auto value = grant->profile.find(name); value != grant->profile.end()) out[std::string(name)] = *value;
  }
  return answer(out);
}

}  // namespace backend
