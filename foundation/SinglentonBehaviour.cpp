/*
 * Holds the parts of the singleton templates that do not depend on T: type names for logs and
 * created objects, the shared parent, and the delivery of the one-time notice.
 */
#include "foundation/SinglentonBehaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace sh::singlenton_detail {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName(const std::type_info& type) {
  std::string full = FullTypeName(type);
  // Drop the namespaces, but not a "::" inside template arguments.
  size_t cut = full.find('<');
  // For "a::Box<b::C>" the backward search starts at the "<", finds the first "::" and yields
  // "Box<b::C>".
  size_t scope = full.rfind("::", cut == std::string::npos ? std::string::npos : cut);
  return scope == std::string::npos ? full : full.substr(scope + 2);
}

eng::Transform& AutocreateRoot() {
  static eng::Ref<eng::GameObject> holder;
  // A cached holder that is gone or being destroyed is not reused; the lookup by name then runs
  // again.
  if (eng::GameObject* live = holder.get(); live && !live->destroying()) return live->transform();
  eng::GameObject* found = eng::Engine::Get().FindObject(kAutocreateRoomName, true);
  if (!found) {
    found = &eng::CreateObject(kAutocreateRoomName);
    eng::DontDestroyOnLoad(*found);
  }
  holder = found;
  return found->transform();
}

void SendAwakeSinglenton(eng::GameObject& object) {
  // Collect first: a handler may add components.
  std::vector<eng::Ref<eng::Component>> components;
  for (const auto& c : object.components()) components.emplace_back(c.get());
  for (auto& ref : components) {
    eng::Component* c = ref.get();
    // An earlier handler may have destroyed this component.
    if (!c) continue;
    // The interface is tried first, so a component gets the notice by one route, not both.
    if (auto* s = dynamic_cast<ISinglentonBehaviour*>(c))
      s->AwakeSinglenton();
    else if (c->HandlesMessage("AwakeSinglenton"))
      c->ReceiveMessage("AwakeSinglenton", {});
  }
}

}  // namespace sh::singlenton_detail
