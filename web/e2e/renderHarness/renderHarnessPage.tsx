// Shows the render blocks that no output page uses on their own: a preview box whose width the
// test sets through `window.setBoxWidth`, holding the still variant of a background.
import { useState } from "react";
import { createRoot } from "react-dom/client";
import { BackgroundView } from "../../render/BackgroundView";
import { StagePreview } from "../../render/StagePreview";

declare global {
  interface Window {
    setBoxWidth: (width: number) => void;
  }
}

function Harness() {
  const [width, setWidth] = useState(480);
  window.setBoxWidth = setWidth;
  return (
    <div style={{ width }}>
      <StagePreview>
        <BackgroundView bg={{ type: "preset", id: "ocean" }} still />
      </StagePreview>
    </div>
  );
}

createRoot(document.getElementById("root")!).render(<Harness />);
