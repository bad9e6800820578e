package eng.platform;

import java.util.Arrays;

/**
 * The host activity's side of the publisher's channel: the game calls these methods by name
 * through its JNI host. Each call is handed to the publisher's SDK glue (a {@link Delegate});
 * answers go back to the game through {@link HostMessages#send}, to the object and method the
 * game named in its call.
 *
 * <p>A rewarded video is confirmed with {@link #videoRewarded()} once the SDK reports the reward;
 * the questions ({@code SetEmail}, {@code SetMoreGame}, {@code SetPolicy}) are answered with
 * {@link #answer}. The account deletion is answered to the object given at construction.
 */
public class ChannelHost {
  /** The publisher's SDK glue. Every call arrives on the thread the game calls from. */
  public interface Delegate {
    void onCall(String method, String[] args);
  }

  private final Delegate delegate;
  private final String logOutObject;
  private final String logOutMethod;
  private String[] pendingVideo;

  /**
   * @param logOutObject the game object that receives the account deletion's answer
   * @param logOutMethod its method
   */
  public ChannelHost(Delegate delegate, String logOutObject, String logOutMethod) {
    this.delegate = delegate;
    this.logOutObject = logOutObject;
    this.logOutMethod = logOutMethod;
  }

  private void call(String method, String... args) {
    if (delegate != null) delegate.onCall(method, args);
  }

  public void ShowADOnPlay() { call("ShowADOnPlay"); }
  public void ShowADOnAnyWhere() { call("ShowADOnAnyWhere"); }
  public void ShowADOnStart() { call("ShowADOnStart"); }
  public void ShowADOnSetting() { call("ShowADOnSetting"); }
  public void ShowADOnFinish() { call("ShowADOnFinish"); }
  public void ShowADOnPause() { call("ShowADOnPause"); }
  public void ShowADOnBack() { call("ShowADOnBack"); }
  public void ShowOPPO() { call("ShowOPPO"); }
  public void ShowVIVO() { call("ShowVIVO"); }
  public void ShowOV() { call("ShowOV"); }
  public void Show233() { call("Show233"); }
  public void ShowSanXing() { call("ShowSanXing"); }
  public void ShowTestNative() { call("ShowTestNative"); }
  public void ShowTestChaPing() { call("ShowTestChaPing"); }
  public void ShowTestTable() { call("ShowTestTable"); }
  public void GameExit() { call("GameExit"); }
  public void MoreGame() { call("MoreGame"); }
  public void Policy() { call("Policy"); }

  /** A rewarded video; the reward is sent to {@code object}'s {@code method} on confirmation. */
  public void ShowVideo(String object, String method, String value) {
    synchronized (this) {
      pendingVideo = new String[] {object, method, value};
    }
    call("ShowVideo", object, method, value);
  }

  public void SetEmail(String object, String method, String value) { call("SetEmail", object, method, value); }
  public void SetMoreGame(String object, String method, String value) { call("SetMoreGame", object, method, value); }
  public void SetPolicy(String object, String method, String value) { call("SetPolicy", object, method, value); }

  public void CleanPackageData() {
    call("CleanPackageData");
    HostMessages.send(logOutObject, logOutMethod, "");
  }

  /** The SDK reports the reward of the last video; false when no video was asked for. Any thread. */
  public boolean videoRewarded() {
    String[] video;
    synchronized (this) {
      video = pendingVideo;
      pendingVideo = null;
    }
    if (video == null) return false;
    HostMessages.send(video[0], video[1], video[2]);
    return true;
  }

  /** Answers a question the game asked ({@code SetEmail} and the like). Any thread. */
  public void answer(String object, String method, String value) {
    HostMessages.send(object, method, value);
  }

  @Override
  public String toString() {
    synchronized (this) {
      return "ChannelHost(pending video " + Arrays.toString(pendingVideo) + ")";
    }
  }
}
