// Catches a failure while drawing a field, so that one broken field does not
// take the page down: the failure is reported and the field shows a box.

import { Component, type ErrorInfo, type ReactNode } from 'react';

export const EDITOR_ERROR_HEADING = 'Something went wrong.';

interface Props {
  onError: (error: Error, info: ErrorInfo) => void;
  children: ReactNode;
}

interface State {
  error: Error | null;
}

export class FieldErrorBoundary extends Component<Props, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error ?? '')) };
  }

  componentDidCatch(error: Error, info: ErrorInfo): void {
    this.props.onError(error, info);
  }

  render(): ReactNode {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div className="editor-error-box" role="alert">
        <h4>{EDITOR_ERROR_HEADING}</h4>
        <p>{error.message || 'Unknown error'}</p>
      </div>
    );
  }
}
