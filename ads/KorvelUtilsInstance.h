#pragma once
// The data library's bootstrap: the first instance survives scene loads and registers its three
// components (KUtils, IPManager, JSONManager) as their class-wide instances; a later one removes
// its own object and changes nothing.
#include "ads/IPManager.h"
#include "ads/JSONManager.h"
#include "ads/KUtils.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class KorvelUtilsInstance : public eng::Component {
 public:
  static eng::Ref<KorvelUtilsInstance> instance;

  eng::Ref<KUtils> utilsManager;
  eng::Ref<IPManager> ipManager;
  eng::Ref<JSONManager> jsonManager;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace sh
