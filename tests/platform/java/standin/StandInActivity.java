package standin;

import android.content.Intent;
import eng.platform.HostMessages;
import java.util.ArrayList;
import java.util.List;

/**
 * A stand-in for the publisher's host activity: it records every call and answers the way that
 * host does, the rewarded video from a thread of its own.
 */
public class StandInActivity {
  // Each activity keeps its own log, so that tests in any order see only their own calls.
  private final List<String> calls = new ArrayList<>();

  private synchronized void record(String call) {
    calls.add(call);
  }

  /** Every call made on this activity so far, one per line. */
  public synchronized String calls() {
    return String.join("\n", calls);
  }

  public void ShowADOnPlay() {
    record("ShowADOnPlay()");
  }

  public void ShowVideo(String object, String method, String value) {
    record("ShowVideo(" + object + "," + method + "," + value + ")");
    Thread t = new Thread(() -> {
      try {
        Thread.sleep(30);
      } catch (InterruptedException e) {
        return;
      }
      HostMessages.send(object, method, value);
    });
    t.start();
  }

  public void SetEmail(String object, String method, String value) {
    record("SetEmail(" + object + "," + method + "," + value + ")");
    HostMessages.send(object, method, "-1");
  }

  /** Sends the value straight back, on the calling thread. */
  public void Echo(String object, String method, String value) {
    record("Echo(" + value + ")");
    HostMessages.send(object, method, value);
  }

  public void Two(String a, String b) {
    record("Two(" + a + "," + b + ")");
  }

  public void ShowADOnBack() {
    throw new IllegalStateException("no advertisement today");
  }

  public void startActivity(Intent intent) {
    record("startActivity(" + intent.getAction() + "," + intent.getData() + ")");
  }
}
