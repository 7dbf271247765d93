// Puts a text on the system clipboard, through the copy command of a hidden text area when the
// clipboard interface is missing or refuses (an insecure origin, a denied permission).

export async function copyText(text: string): Promise<boolean> {
  try {
    if (navigator.clipboard) {
      await navigator.clipboard.writeText(text);
      return true;
    }
  } catch {
    // Falls through to the copy command.
  }
  return copyWithCommand(text);
}

function copyWithCommand(text: string): boolean {
  const area = document.createElement("textarea");
  area.value = text;
  area.setAttribute("readonly", "");
  area.style.position = "fixed";
  area.style.opacity = "0";
  area.style.pointerEvents = "none";
  const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  // Beside the focused button: a dialog's focus trap keeps the focus from leaving it.
  (previous?.parentElement ?? document.body).appendChild(area);
  area.focus();
  area.select();
  let copied = false;
  try {
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  }
  area.remove();
  previous?.focus();
  return copied;
}
