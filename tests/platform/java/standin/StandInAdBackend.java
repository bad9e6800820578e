package standin;

import eng.platform.AdSdkBridge;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in of the application's wrapper around the advertising network: it records every call
 * and answers a rewarded video the way a network does, from a thread of its own.
 */
public class StandInAdBackend implements AdSdkBridge.Backend {
  private final List<String> calls = new ArrayList<>();
  private boolean initialized;

  private synchronized void record(String call) {
    calls.add(call);
  }

  public synchronized String calls() {
    return String.join("\n", calls);
  }

  @Override
  public void disableNetwork(String network) {
    record("disableNetwork(" + network + ")");
  }

  @Override
  public void setAutoCache(int adTypes, boolean autoCache) {
    record("setAutoCache(" + adTypes + "," + autoCache + ")");
  }

  @Override
  public void initialize(String appKey, int adTypes) {
    record("initialize(" + appKey + "," + adTypes + ")");
    initialized = true;
  }

  @Override
  public boolean isInitialized() {
    return initialized;
  }

  @Override
  public boolean show(int adTypes, String placement) {
    record("show(" + adTypes + "," + placement + ")");
    if (!initialized) return false;
    if (adTypes == 128) {
      Thread t = new Thread(() -> {
        AdSdkBridge.notify("onRewardedVideoShown", "");
        AdSdkBridge.notify("onRewardedVideoFinished", "1|coins");
        AdSdkBridge.notify("onRewardedVideoClosed", "true");
      });
      t.start();
    }
    return true;
  }

  @Override
  public boolean isLoaded(int adTypes) {
    return initialized;
  }
}
