package eng.platform;

/**
 * The advertising network SDK as the game's native code calls it. The application installs a
 * {@link Backend} that wraps the network's SDK; the backend reports the SDK's listener events
 * through {@link #notify(String, String)} from any thread ("onRewardedVideoClosed", "true").
 * Without a backend every show reports false.
 */
public final class AdSdkBridge {
  /** What the application's wrapper of the network's SDK offers. */
  public interface Backend {
    void disableNetwork(String network);

    void setAutoCache(int adTypes, boolean autoCache);

    void initialize(String appKey, int adTypes);

    boolean isInitialized();

    boolean show(int adTypes, String placement);

    boolean isLoaded(int adTypes);
  }

  private static volatile Backend backend;

  private AdSdkBridge() {}

  public static void install(Backend b) {
    backend = b;
  }

  public static void disableNetwork(String network) {
    Backend b = backend;
    if (b != null) b.disableNetwork(network);
  }

  public static void setAutoCache(int adTypes, boolean autoCache) {
    Backend b = backend;
    if (b != null) b.setAutoCache(adTypes, autoCache);
  }

  public static void initialize(String appKey, int adTypes) {
    Backend b = backend;
    if (b != null) b.initialize(appKey, adTypes);
  }

  public static boolean isInitialized() {
    Backend b = backend;
    return b != null && b.isInitialized();
  }

  public static boolean show(int adTypes, String placement) {
    Backend b = backend;
    return b != null && b.show(adTypes, placement);
  }

  public static boolean isLoaded(int adTypes) {
    Backend b = backend;
    return b != null && b.isLoaded(adTypes);
  }

  /** A listener event of the SDK, delivered to the game on its main thread. */
  public static native void notify(String event, String argument);
}
