package standin;

import eng.platform.ChannelHost;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the publisher's SDK behind the channel host: it records every call; the test
 * decides when a video is rewarded.
 */
public class ChannelSdk implements ChannelHost.Delegate {
  private static final List<String> calls = new ArrayList<>();
  private static ChannelHost host;

  /** The host activity the game's JNI host calls. */
  public static synchronized ChannelHost newHost() {
    calls.clear();
    host = new ChannelHost(new ChannelSdk(), "ZQ_LogOutButton", "CleanPackageCallBack");
    return host;
  }

  @Override
  public synchronized void onCall(String method, String[] args) {
    synchronized (ChannelSdk.class) {
      calls.add(method + "(" + String.join(",", args) + ")");
    }
  }

  public static synchronized String calls() {
    return String.join("\n", calls);
  }

  /** The SDK reports the reward, from a thread of its own, `times` times. */
  public static void reward(int times) throws InterruptedException {
    Thread t = new Thread(() -> {
      for (int i = 0; i < times; ++i) host.videoRewarded();
    });
    t.start();
    t.join();
  }

  /** A host that confirms twice: the same answer sent again. */
  public static void rewardAgain(String object, String method) {
    host.answer(object, method, "");
  }
}
