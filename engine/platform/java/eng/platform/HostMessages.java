package eng.platform;

/**
 * The host activity's way back into the game: {@code send(object, method, value)} delivers
 * {@code method(value)} to the active scene object named {@code object} on the game's main
 * thread. Any thread may call it. The native side is registered by the game's JNI host.
 */
public final class HostMessages {
  private HostMessages() {}

  public static native void send(String object, String method, String value);
}
