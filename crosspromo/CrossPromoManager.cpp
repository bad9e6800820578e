/*
 * Runs a chain of downloads that ends with a launch package for the canvas. Replicate stores each
 * document, reads it back from the local copy into the static fields, and starts LoadIcon, which
 * works from currentCrossPromoApp and ends in LaunchNotification. A missing, refused or unreadable
 * input ends the chain at that step, so the canvas is reached only with an icon and, for an
 * interstitial, with its picture too. The static showRateLeft carries over from one run to the
 * next and decides whether a run stops before the pictures.
 */
#include "crosspromo/CrossPromoManager.h"

#include <filesystem>
#include <memory>

#include "crosspromo/CrossPromoAddress.h"
#include "crosspromo/CrossPromoCanvas.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/net/HttpRequest.h"
#include "foundation/BuildSettings.h"

namespace sh {
namespace {

// An empty error text is logged as "not completed", so the line still gives a reason.
void LogFailedRequest(const eng::HttpRequest& http) {
  eng::LogInfo("Cross-promotion: ", http.url(), ": ", http.error().empty() ? "not completed" : http.error());
}

// A downloaded document into its local copy (house XML form, replaced atomically). Text that is
// not XML leaves the previous copy in place.
bool StoreDocument(const char* localName, const std::string& text) {
  const std::filesystem::path path = eng::DataFolder::File(localName);
  // Without a usable local path nothing is written, and the caller ends its run.
  if (path.empty()) return false;
  if (eng::xml::ReplaceFileWithDocument(path, text)) return true;
  eng::LogWarning("Cross-promotion: the downloaded ", localName, " is not usable; the local copy stays as it was");
  return false;
}

std::optional<eng::Picture> DecodePicture(const eng::HttpRequest& http, eng::Vec2 pivot) {
  std::string why;
  if (auto picture = eng::Picture::FromBytes(http.bytes(), pivot, &why)) return picture;
  eng::LogWarning("Cross-promotion: the picture ", http.url(), " is refused: ", why);
  return std::nullopt;
}

void LogRefusedAddress(std::string_view what, std::string_view address) {
  eng::LogWarning("Cross-promotion: refused to fetch ", what, " '", address,
                  "': not an http(s) address inside the promotion server's base address");
}

// Downloads a picture named by a promotion (a path under the base address) into `out`; on any
// failure logs why, then `failLine`, and leaves `out` empty.
eng::Routine DownloadPicture(std::string base, std::string path, std::string what, eng::Vec2 pivot,
                             std::string failLine, std::shared_ptr<std::optional<eng::Picture>> out) {
  // The strings are parameters by value because they must live in the coroutine frame across the
  // co_await below; references to a caller's temporaries could dangle by then.
  const std::optional<std::string> url = crosspromo::UnderBase(base, path);
  if (!url) {
    LogRefusedAddress(what, path);
    eng::LogWarning(failLine);
    co_return;
  }
  eng::HttpRequest http = eng::HttpRequest::Get(*url);
  co_await http.Wait();
  if (http.succeeded()) *out = DecodePicture(http, pivot);
  else LogFailedRequest(http);
  if (!*out) eng::LogWarning(failLine);
}

}  // namespace


std::string CrossPromoManager::ftpStorageURL() {
  return crosspromo::NormalizedBase(BuildSettings::Get().crossPromoBaseUrl);
}

std::string CrossPromoManager::dataPath() { return eng::DataFolder::PathWithSlash(); }

void CrossPromoManager::Start() {
  // With automaticStart off, nothing runs until RunCrossPromo is called.
  if (automaticStart) RunCrossPromo();
}

void CrossPromoManager::RunCrossPromo() { replicationRoutine_ = StartRoutine(Replicate()); }

eng::Routine CrossPromoManager::Replicate() {
  const std::string base = ftpStorageURL();
  // An empty base has two causes, told apart by the raw setting: no address configured is an
  // ordinary state and logged as information, while an address that was given but not accepted is
  // logged as refused.
  if (base.empty()) {
    if (BuildSettings::Get().crossPromoBaseUrl.empty())
      eng::LogInfo("Cross-promotion: no promotion server is configured; nothing is downloaded");
    else
      LogRefusedAddress("the promotion server", BuildSettings::Get().crossPromoBaseUrl);
    co_return;
  }

  eng::HttpRequest index = eng::HttpRequest::Get(base + ftpCrossPromoBase);
  co_await index.Wait();
  if (!index.succeeded()) {
    LogFailedRequest(index);
    eng::LogWarning("Error!");
    co_return;
  }
  // A document that cannot be stored ends the run here, even if an older local copy exists; that
  // copy is kept but not used by this run.
  if (!StoreDocument(localCrossPromoManagerURL, index.text())) co_return;
  eng::LogInfo("Cross-promo manager replication completed!");

  currentCrossPromoFtpManager = eng::xml::LoadFile<CrossPromoFtpManager>(eng::DataFolder::File(localCrossPromoManagerURL));
  if (!currentCrossPromoFtpManager) co_return;
  // The field is static and may still hold the link of an earlier run. Clearing it makes the test
  // after the loop mean that this index lists the application.
  currentAppFtpLink.reset();
  const std::string& bundleId = BuildSettings::Get().bundleId;
  for (const FtpAppLink& link : currentCrossPromoFtpManager->appsLinks) {
    // The match is exact and the first one wins; a later entry with the same id is ignored.
    if (link.appBundleID == bundleId) {
      currentAppFtpLink = link;
      break;
    }
  }
  if (!currentAppFtpLink) co_return;
  // fullDirectory is a complete address, unlike the icon's path, so it is checked against the base
  // instead of being joined to it.
  if (!crosspromo::IsUnderBase(base, currentAppFtpLink->fullDirectory)) {
    LogRefusedAddress("the promotion document", currentAppFtpLink->fullDirectory);
    co_return;
  }

  eng::HttpRequest appDocument = eng::HttpRequest::Get(currentAppFtpLink->fullDirectory);
  co_await appDocument.Wait();
  if (!appDocument.succeeded()) {
    LogFailedRequest(appDocument);
    eng::LogWarning("App cross promo loading error!");
    co_return;
  }
  if (!StoreDocument(localCrossPromoAppURL, appDocument.text())) co_return;
  eng::LogInfo("Cross-promo app replication completed!");

  currentCrossPromoApp = eng::xml::LoadFile<CrossPromoApp>(eng::DataFolder::File(localCrossPromoAppURL));
  if (!currentCrossPromoApp) co_return;
  // With a showRate of 3, the run that shows a promotion sets the counter to 3; the next three
  // runs that get this far lower it to 2, 1 and 0 and stop, and the one after them goes on to the
  // icon. Runs that end earlier do not count.
  if (showRateLeft != 0) {
    --showRateLeft;
    co_return;
  }
  showRateLeft = currentCrossPromoApp->showRate;
  iconRoutine_ = StartRoutine(LoadIcon());
}

eng::Routine CrossPromoManager::LoadIcon() {
  if (!currentCrossPromoApp) co_return;
  // The static document can be replaced while this routine is suspended, so a copy keeps the paths
  // and the type used here consistent across the downloads.
  const CrossPromoApp app = *currentCrossPromoApp;
  const std::string base = ftpStorageURL();

  // Shared with the download routine, which fills it while this one waits. If it is still empty
  // afterwards the download failed and has already been logged.
  auto icon = std::make_shared<std::optional<eng::Picture>>();
  co_await DownloadPicture(base, app.iconLocalPath, "the icon", eng::Picture::kBottomRight, "Failed load image!", icon);
  if (!*icon) co_return;
  targetAppIconSprite = std::move(*icon);

  // A video needs only the icon at this point; the video itself is downloaded later by the video
  // player.
  if (app.crossPromoType == CrossPromoType::video) {
    LaunchNotification();
    co_return;
  }
  if (app.crossPromoType != CrossPromoType::interstitial) co_return;

  // The attribute's value is the picture's path under the base address, so an interstitial without
  // it has nothing to show.
  const std::optional<CrossPromoAttribute> attribute = app.GetAttribute("interstitial");
  if (!attribute) {
    eng::LogInfo("Cross-promotion: the interstitial promotion has no \"interstitial\" attribute; nothing is shown");
    co_return;
  }
  auto picture = std::make_shared<std::optional<eng::Picture>>();
  co_await DownloadPicture(base, attribute->value, "the interstitial picture", eng::Picture::kCenter,
                           "Failed load interstitial!", picture);
  if (!*picture) co_return;
  targetAppInterstitialSprite = std::move(*picture);
  LaunchNotification();
}

void CrossPromoManager::LaunchNotification() {
  if (!currentCrossPromoApp) return;
  for (const CrossPromoAttribute& a : currentCrossPromoApp->crossPromoAttributes)
    eng::LogInfo("CrossPromoAttribute ", a.name, " = ", a.value);
  // The package holds its own copy of the document, so a later run that replaces the static one
  // does not change what the canvas was given. For a video, the interstitial picture is whatever
  // an earlier interstitial left here, or none.
  CrossPromoLaunchPackage package{*currentCrossPromoApp, targetAppIconSprite, targetAppInterstitialSprite};
  if (!crossPromoCanvas) {
    eng::LogWarning("Cross-promotion: no promotion screen in the scene; the promotion is not shown");
    return;
  }
  crossPromoCanvas->LaunchNotification(std::move(package));
}

bool CrossPromoManager::SaveXML(const std::string& folder) {
  // Fills in each field but description, which stays empty, so the written document shows the form
  // of the enums and of the attribute list as well.
  CrossPromoApp sample;
  sample.bundleID = "a.b.c";
  sample.targetAppBundleID = "d.e.f";
  sample.iconLocalPath = "stickman-hurtle/icon.png";
  sample.name = "Stickman Hurtle";
  sample.developer = "by QuillmarkStudio";
  sample.showRate = 3;
  sample.crossPromoType = CrossPromoType::video;
  sample.crossPromoOrientation = CrossPromoOrientation::vertical;
  sample.closeDelay = 5.5f;
  sample.crossPromoAttributes = {{"video", "stickman-hurtle/promo.mp4"}, {"screenSize", "1280x720"}};
  const std::filesystem::path path = std::filesystem::path(folder) / "sample.xml";
  if (eng::DataFolder::Replace(path, eng::xml::ToXml(sample))) return true;
  eng::LogWarning("Cross-promotion: the sample document ", path.string(), " could not be written");
  return false;
}

}  // namespace sh
