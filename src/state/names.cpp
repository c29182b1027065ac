/*
 * Reads and writes shared fields straight in the running app's JSON object, with no copy kept
 * here.
 */
#include "state/names.h"

#include "engine/app/App.h"
#include "engine/scene/SceneManager.h"

namespace {
nlohmann::json& fields() { return engine::app().scenes().fields(); }
}  // namespace

template <class T>
bool SharedField<T>::isSet() const {
  return fields().contains(name_);
}

template <class T>
T SharedField<T>::get() const {
  return fields().value(name_, unset_);
}

template <class T>
void SharedField<T>::set(const T& value) const {
  fields()[name_] = value;
}

template <class T>
void SharedField<T>::erase() const {
  fields().erase(name_);
}

// The member bodies are visible only here, so a field of a further type needs its own line to
// link.
template class SharedField<std::string>;
template class SharedField<int>;
template class SharedField<bool>;
template class SharedField<double>;
